// `huelet code`: colour codes for scripts, exactly as the labels show them.
#include "color/core/CodeCommand.h"
#include "color/core/CodeLine.h"

#include "base/TerminalText.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A colour line longer than this is an error for that line: no colour text
// comes near it, and an endless line must not take endless memory.
constexpr std::size_t kMaxLineBytes = 256;
// How much of a rejected input the message repeats.
constexpr std::size_t kQuotedBytes = 40;

// Rejected input as a message may show it: quoted, cut, and with control
// bytes (C0, DEL, C1 raw or UTF-8 coded) and bytes that are not UTF-8
// escaped, so that it cannot drive the terminal.
std::string Quoted(std::string_view text)
{
    std::string out = "'";
    const std::string_view shown = text.substr(0, kQuotedBytes);
    for (std::size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        const std::size_t printable = c >= 0x80 ? PrintableSequenceLength(shown.substr(i)) : 0;
        if (printable > 0) {
            out += shown.substr(i, printable);
            i += printable;
        } else if (c < 0x20 || c >= 0x7F || c == '\\' || c == '\'') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
            ++i;
        } else {
            out += char(c);
            ++i;
        }
    }
    out += text.size() > kQuotedBytes ? "...'" : "'";
    return out;
}

// Buffered standard output: a million lines must not cost a million writes.
// After a failed write nothing more is tried; the command line reports it.
class LineWriter {
public:
    ~LineWriter() { Flush(); }
    bool Failed() const { return m_failed; }
    char* Reserve(std::size_t n)
    {
        if (m_buffer.size() - m_used < n)
            Flush();
        if (m_buffer.size() < n)
            m_buffer.resize(n);
        return m_buffer.data() + m_used;
    }
    void Commit(std::size_t n) { m_used += n; }
    void Flush()
    {
        if (m_used != 0 && !m_failed)
            m_failed = std::fwrite(m_buffer.data(), 1, m_used, stdout) != m_used;
        m_used = 0;
    }
    // Before a message on standard error: the lines before it reach the
    // reader first even when both streams go to one pipe.
    void FlushForMessage()
    {
        Flush();
        if (!m_failed)
            m_failed = std::fflush(stdout) != 0;
    }

private:
    std::vector<char> m_buffer = std::vector<char>(1 << 16);
    std::size_t m_used = 0;
    bool m_failed = false;
};

// Lines of colours written in runs: the arithmetic of a run's colours is
// done in one loop before any is written, so that the processor works on
// several at once instead of waiting on one at a time.
class ColorLines {
public:
    ColorLines(const CodeLineFormat& format, LineWriter& out) : m_format(format), m_out(out) {}
    ~ColorLines() { Flush(); }

    // One line for one colour; false when the text is not a colour.
    bool Add(std::string_view text)
    {
        const auto color = ParseColorText(text);
        if (!color) {
            Flush();
            m_out.FlushForMessage();
            std::fprintf(stderr, "huelet code: not a colour: %s\n", Quoted(text).c_str());
            return false;
        }
        m_run[m_count++] = CodeValues(*color);
        if (m_count == kRun)
            Flush();
        return true;
    }

    void Flush()
    {
        CodeValues::PrepareRun(m_run.data(), m_count, m_format.needsLab, m_format.needsLch,
                               m_format.needsOklab, m_format.needsOklch);
        for (std::size_t k = 0; k < m_count; ++k) {
            char* p = m_out.Reserve(m_format.maxLength + 2);
            const std::size_t n = FormatCodeLine(m_run[k], m_format, p);
            p[n] = '\n';
            m_out.Commit(n + 1);
        }
        m_count = 0;
    }

private:
    static constexpr std::size_t kRun = 64;
    const CodeLineFormat& m_format;
    LineWriter& m_out;
    std::array<CodeValues, kRun> m_run;
    std::size_t m_count = 0;
};

bool WriteColorLine(std::string_view text, const CodeLineFormat& options, LineWriter& out)
{
    ColorLines lines(options, out);
    return lines.Add(text);
}

bool ReadStandardInput(const CodeLineFormat& options, LineWriter& out)
{
    bool allGood = true;
    ColorLines lines(options, out);
    std::vector<char> chunk(1 << 16);
    std::string pending;
    bool overlong = false;  // the pending line passed kMaxLineBytes; the rest of it is dropped
    auto handleLine = [&](std::string_view line) {
        if (overlong) {
            lines.Flush();
            out.FlushForMessage();
            std::fprintf(stderr, "huelet code: line too long: %s\n", Quoted(pending).c_str());
            allGood = false;
            overlong = false;
            return;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            allGood = lines.Add(line) && allGood;
    };
    auto keep = [&](std::string_view part) {
        if (overlong)
            return;
        if (pending.size() + part.size() > kMaxLineBytes) {
            pending.append(
                part.substr(0, kQuotedBytes + 1 - std::min(pending.size(), kQuotedBytes + 1)));
            overlong = true;
        } else {
            pending.append(part);
        }
    };
    while (!out.Failed()) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (got == 0)
            break;
        std::string_view data(chunk.data(), got);
        std::size_t nl;
        while ((nl = data.find('\n')) != std::string_view::npos) {
            if (pending.empty() && !overlong && nl <= kMaxLineBytes) {
                handleLine(data.substr(0, nl));
            } else {
                keep(data.substr(0, nl));
                handleLine(pending);
                pending.clear();
            }
            data.remove_prefix(nl + 1);
        }
        keep(data);
    }
    if (!pending.empty() || overlong)
        handleLine(pending);
    return allGood;
}

}  // namespace

int RunCodeCommand(int argc, char** argv)
{
    CodeLineFormat options;
    std::vector<std::string_view> colors;
    for (int k = 0; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (const auto error = TakeLineFormatOption(argc, argv, k, options)) {
            if (!error->empty()) {
                std::fprintf(stderr, "huelet code: %s\n", error->c_str());
                return 2;
            }
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "huelet code: unknown option '%s'\n",
                         EscapeControlCharacters(argv[k]).c_str());
            return 2;
        } else {
            colors.push_back(arg);
        }
    }
    if (colors.empty()) {
        std::fprintf(stderr, "Usage: huelet %s\n", CodeCommandUsage().c_str());
        return 2;
    }
    LineWriter out;
    bool allGood = true;
    for (const auto color : colors)
        allGood = (color == "-" ? ReadStandardInput(options, out)
                                : WriteColorLine(color, options, out)) &&
                  allGood;
    out.Flush();
    return allGood ? 0 : 1;  // the command line reports a failed write
}
