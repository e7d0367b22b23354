"""How much of each recording each way of making a sample file keeps.

For every recording: the recording resampled to the ATARI's rate (7936 Hz,
one channel, by sox, the same for every method) is the reference; each
method makes an SMP file, and smp2wav's preview of it is what the ATARI
plays. Both are cut to the speech band (up to 3.4 kHz, by zeroing the FFT
bins above it). The preview is moved by the one time offset (within 20 ms)
that matches it best to the reference; then for each 32 ms frame the
preview's best gain and offset on the reference are found (least squares),
so that managing the level is not counted as noise: the frame's figure is
the signal the fitted reference explains over what is left, in dB, held to
-10..35; frames more than 40 dB below the reference's loudest are silent
and left out. The figure of a method is the mean over the frames: the
segmental signal-to-noise ratio. Called by bench/sound_quality.sh.
"""
import os
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

RATE = 7936
BAND_HZ = 3400
FRAME = int(round(0.032 * RATE))
SILENT_DB = 40
LOWEST, HIGHEST = -10.0, 35.0
LAGS = int(0.020 * RATE)


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getframerate() == RATE, path
        width = w.getsampwidth()
        data = w.readframes(w.getnframes())
    if width == 1:
        return (np.frombuffer(data, np.uint8).astype(np.float64) - 128) / 128
    return np.frombuffer(data, np.int16).astype(np.float64) / 32768


def speech_band(x):
    spectrum = np.fft.rfft(x)
    frequencies = np.fft.rfftfreq(len(x), 1 / RATE)
    spectrum[frequencies > BAND_HZ] = 0
    return np.fft.irfft(spectrum, len(x))


def aligned(reference, preview):
    n = max(len(reference), len(preview))
    size = 1 << int(np.ceil(np.log2(2 * n)))
    correlation = np.fft.irfft(np.fft.rfft(preview, size) * np.conj(np.fft.rfft(reference, size)), size)
    lags = list(range(-LAGS, LAGS + 1))
    best = max(lags, key=lambda lag: correlation[lag % size])
    if best > 0:
        preview = preview[best:]
    elif best < 0:
        preview = np.concatenate([np.zeros(-best), preview])
    m = min(len(reference), len(preview))
    return reference[:m], preview[:m]


def segmental_snr(reference, preview):
    reference, preview = aligned(speech_band(reference), speech_band(preview))
    frames = len(reference) // FRAME
    energies = [np.sum((reference[k * FRAME:(k + 1) * FRAME] - reference[k * FRAME:(k + 1) * FRAME].mean()) ** 2)
                for k in range(frames)]
    loudest = max(energies)
    figures = []
    for k in range(frames):
        if energies[k] <= loudest * 10 ** (-SILENT_DB / 10) or energies[k] == 0:
            continue
        r = reference[k * FRAME:(k + 1) * FRAME]
        p = preview[k * FRAME:(k + 1) * FRAME]
        r = r - r.mean()
        p = p - p.mean()
        gain = np.dot(p, r) / np.dot(r, r)
        signal = gain * gain * np.dot(r, r)
        noise = np.dot(p - gain * r, p - gain * r)
        figure = HIGHEST if noise <= 0 else 10 * np.log10(max(signal, 1e-30) / noise)
        figures.append(min(max(figure, LOWEST), HIGHEST))
    return float(np.mean(figures))


def run(command, **kwargs):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **kwargs)


def main():
    bin_dir, recordings = sys.argv[1], sys.argv[2:]
    methods = ["snd2smp", "snd2smp --dither=none", "snd2smp --dither=tpdf", "sox norm -1 + sndpack"]
    print("| recording | " + " | ".join(methods) + " | default - recipe |")
    print("|---|" + "---|" * (len(methods) + 1))
    worst = None
    seconds = 0.0
    timed = 0.0
    with tempfile.TemporaryDirectory() as folder:
        for recording in recordings:
            reference_path = os.path.join(folder, "reference.wav")
            run(["sox", recording, "-r", str(RATE), "-c", "1", "-b", "16", reference_path])
            reference = read_wav(reference_path)
            seconds += len(reference) / RATE
            figures = []
            for method in methods:
                smp = os.path.join(folder, "out.smp")
                if method.startswith("snd2smp"):
                    words = method.split()[1:]
                    start = time.process_time()
                    t0 = os.times()
                    run([os.path.join(bin_dir, "snd2smp")] + words + [recording, smp])
                    t1 = os.times()
                    if not words:
                        timed += t1.children_user + t1.children_system - t0.children_user - t0.children_system
                else:
                    voice = os.path.join(folder, "voice.wav")
                    run(["sox", recording, "-r", str(RATE), "-c", "1", "-b", "8", "-e", "unsigned-integer",
                         voice, "norm", "-1"])
                    run([os.path.join(bin_dir, "sndpack"), voice, smp])
                preview = os.path.join(folder, "preview.wav")
                run([os.path.join(bin_dir, "smp2wav"), smp, preview])
                figures.append(segmental_snr(reference, read_wav(preview)))
            gain = figures[0] - figures[-1]
            worst = gain if worst is None else min(worst, gain)
            print("| %s | %s | %+.1f |" % (os.path.basename(recording),
                                           " | ".join("%.1f" % f for f in figures), gain))
    print()
    print("segmental SNR in dB (speech band, per-frame gain and offset); least gain of the default"
          " over the recipe: %+.1f dB (goal: at least +4)" % worst)
    print("snd2smp's default: %.1f s of sound in %.2f s of CPU: %.0fx real time (goal: at least 50x)"
          % (seconds, timed, seconds / max(timed, 1e-9)))


if __name__ == "__main__":
    main()
