#include "host_comparison.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>

#include "attributes.h"
#include "cp852.h"
#include "temp_dir.h"

namespace suite::test {

std::string screen_as_host_text(const ScreenSnapshot& screen) {
    std::string text;
    for (int row = 0; row < screen.cursor_row(); ++row) {
        for (char byte : screen.text(row)) {
            char utf8[4];
            text.append(utf8, cp852_to_utf8(static_cast<std::uint8_t>(byte), utf8));
        }
        text += "\n";
    }
    return text;
}

std::string with_crlf(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.replace(at, 1, "\r\n");
    }
    return text;
}

int dos_exit_code_for(const ProcessResult& host) {
    const bool failure_line = host.output.find("Runtime error ") != std::string::npos;
    const bool handled_failure = host.exit_code == 1 || host.exit_code == 2;
    return handled_failure && !failure_line ? 0 : host.exit_code;
}

HostRun run_on_host(const std::string& program, const std::vector<std::string>& words,
                    const std::string& input_name, const std::string& input,
                    const std::string& output_name) {
    TempDir dir;
    if (input != kNoFile) {
        write_file(dir / input_name, input);
    }
    ProcessResult result = run_process(program_path(program), words, dir.path());
    return HostRun{result, file_exists(dir / output_name) ? read_file(dir / output_name) : kNoFile};
}

std::string converted(const std::string& converter, const std::string& input) {
    TempDir dir;
    write_file(dir / "in", input);
    run_process(program_path(converter), {"in", "out"}, dir.path());
    return read_file(dir / "out");
}

void expect_dos_conversions_as_host(const std::vector<ConversionCase>& cases,
                                    const std::string& output_extension) {
    auto output_of = [&output_extension](std::size_t step) {
        return "OUT" + std::to_string(step) + output_extension;
    };
    DosMachine dos;
    std::vector<int> steps;
    for (const ConversionCase& c : cases) {
        if (c.input != kNoFile) {
            dos.put_file(c.input_name, c.input);
        }
        dos.clear_screen(attributes::kGreyOnBlack);
        std::string program = c.program;
        for (char& letter : program) {
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        steps.push_back(
            dos.run(program + ".EXE", std::string(c.input_name) + " " + output_of(steps.size())));
    }
    dos.start();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ConversionCase& c = cases[i];
        SCOPED_TRACE(std::string(c.program) + ", " + c.what);
        const std::string output = output_of(i);
        const HostRun host =
            run_on_host(c.program, {c.input_name, output}, c.input_name, c.input, output);
        EXPECT_EQ(dos.exit_code(steps[i]), dos_exit_code_for(host.result));
        EXPECT_EQ(dos.has_file(output) ? dos.file(output) : kNoFile, host.output_file);
        EXPECT_EQ(screen_as_host_text(dos.screen(steps[i])), host.result.output)
            << dos.screen(steps[i]).dump();
    }
}

}  // namespace suite::test
