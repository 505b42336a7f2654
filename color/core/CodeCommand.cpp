// `huelet code`: colour codes for scripts, exactly as the labels show them.
#include "color/core/CodeCommand.h"
#include "color/core/CodeLine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Buffered standard output: a million lines must not cost a million writes.
class LineWriter {
public:
    ~LineWriter() { Flush(); }
    char* Reserve(std::size_t n)
    {
        if (m_buffer.size() - m_used < n)
            Flush();
        return m_buffer.data() + m_used;
    }
    void Commit(std::size_t n) { m_used += n; }
    void Flush()
    {
        if (m_used != 0)
            std::fwrite(m_buffer.data(), 1, m_used, stdout);
        m_used = 0;
    }

private:
    std::vector<char> m_buffer = std::vector<char>(1 << 16);
    std::size_t m_used = 0;
};

// One line for one colour; false when the text is not a colour.
bool WriteColorLine(std::string_view text, const CodeLineFormat& options, LineWriter& out)
{
    const auto color = ParseColorText(text);
    if (!color) {
        out.Flush();
        std::fprintf(stderr, "huelet code: not a colour: '%.*s'\n", static_cast<int>(text.size()),
                     text.data());
        return false;
    }
    char* p = out.Reserve(kCodeLineMax + 1);
    const std::size_t n = FormatCodeLine(*color, options, p);
    p[n] = '\n';
    out.Commit(n + 1);
    return true;
}

bool ReadStandardInput(const CodeLineFormat& options, LineWriter& out)
{
    bool allGood = true;
    std::vector<char> chunk(1 << 16);
    std::string pending;
    auto handleLine = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            allGood = WriteColorLine(line, options, out) && allGood;
    };
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (got == 0)
            break;
        std::string_view data(chunk.data(), got);
        std::size_t nl;
        while ((nl = data.find('\n')) != std::string_view::npos) {
            if (pending.empty()) {
                handleLine(data.substr(0, nl));
            } else {
                pending.append(data.substr(0, nl));
                handleLine(pending);
                pending.clear();
            }
            data.remove_prefix(nl + 1);
        }
        pending.append(data);
    }
    if (!pending.empty())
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
        if (const auto style = TakeStyleOption(argc, argv, k)) {
            if (!ParseCodeLineFormat(*style, options)) {
                std::fprintf(stderr, "huelet code: unknown style '%.*s' (%s)\n", static_cast<int>(style->size()),
                             style->data(), CodeLineFormatNames(", ").c_str());
                return 2;
            }
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "huelet code: unknown option '%s'\n", argv[k]);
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
        allGood = (color == "-" ? ReadStandardInput(options, out) : WriteColorLine(color, options, out)) &&
                  allGood;
    out.Flush();
    std::fflush(stdout);
    return allGood ? 0 : 2;
}
