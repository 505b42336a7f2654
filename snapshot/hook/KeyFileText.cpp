/*
 * Splits key-file text into groups of raw lines and joins them back, reading and replacing integer
 * keys by touching only their lines. Group 0 always exists without a header and holds any lines
 * before the first header. Text whose lines all end in LF comes back from SplitKeyFile then
 * JoinKeyFile unchanged, while CRs are dropped and a last line without a newline gains one.
 */
#include "snapshot/hook/KeyFileText.h"

#include <charconv>

namespace deskhook {

namespace {

// True when the line starts with the key, then optional spaces, then '='. For example "x = 5"
// matches "x" but "xy=5" does not, and leading spaces before the key never match.
bool IsKey(const std::string& line, const char* key)
{
    const std::string k(key);
    if (line.rfind(k, 0) != 0)
        return false;
    std::size_t at = k.size();
    while (at < line.size() && line[at] == ' ')
        ++at;
    return at < line.size() && line[at] == '=';
}

}  // namespace

std::vector<KeyFileGroup> SplitKeyFile(const std::string& text)
{
    std::vector<KeyFileGroup> groups(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // A final newline ends the loop without adding an empty line, so "a\n" yields the single
        // line "a".
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Any line with a bracket at both ends becomes a header, spaces included, while "[a] b"
        // stays an ordinary line.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            KeyFileGroup g;
            g.header = line;
            g.name = line.substr(1, line.size() - 2);
            groups.push_back(std::move(g));
        } else {
            groups.back().lines.push_back(line);
        }
    }
    return groups;
}

std::string JoinKeyFile(const std::vector<KeyFileGroup>& groups)
{
    std::string out;
    for (const KeyFileGroup& g : groups) {
        if (!g.header.empty())
            out += g.header + "\n";
        for (const std::string& line : g.lines)
            out += line + "\n";
    }
    return out;
}

std::optional<int> KeyFileInt(const KeyFileGroup& group, const char* key)
{
    for (const std::string& line : group.lines) {
        if (!IsKey(line, key))
            continue;
        // IsKey has already ensured an '=' exists. Only the first matching line is read: if its
        // value is not a whole number, or has trailing spaces such as "5 ", the result is nothing,
        // even when a later duplicate would parse.
        const char* first = line.data() + line.find('=') + 1;
        const char* last = line.data() + line.size();
        while (first < last && *first == ' ')
            ++first;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr == last)
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}

void SetKeyFileInts(KeyFileGroup& group, const char* key1, int value1, const char* key2, int value2)
{
    std::vector<std::string> kept;
    for (const std::string& line : group.lines)
        if (!IsKey(line, key1) && !IsKey(line, key2))
            kept.push_back(line);
    // The new keys go before the trailing blank lines, so the blank line separating groups stays
    // last. For example {"a=1", ""} becomes {"a=1", "x=..", "y=..", ""}.
    std::size_t at = kept.size();
    while (at > 0 && kept[at - 1].empty())
        --at;
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at),
                {std::string(key1) + "=" + std::to_string(value1),
                 std::string(key2) + "=" + std::to_string(value2)});
    group.lines = std::move(kept);
}

KeyFileGroup& AddKeyFileGroup(std::vector<KeyFileGroup>& groups, const std::string& name)
{
    if (groups.empty())
        groups.emplace_back();
    KeyFileGroup& last = groups.back();
    // Leaves exactly one blank line between the previous group and the new header. An empty
    // headerless first group gets none.
    if (!last.lines.empty() && !last.lines.back().empty())
        last.lines.push_back("");
    else if (last.lines.empty() && !last.header.empty())
        last.lines.push_back("");
    KeyFileGroup g;
    g.header = "[" + name + "]";
    g.name = name;
    groups.push_back(std::move(g));
    return groups.back();
}

}  // namespace deskhook
