#include "snapshot/hook/BackendSupport.h"
#include "snapshot/hook/DesktopBackend.h"

#include <gio/gio.h>

#include <charconv>
#include <ctime>

namespace deskhook {

namespace {

constexpr int kCommandTimeoutMs = 3000;

// "x,y" as the managers store it; nothing when it is not two whole numbers.
bool ParsePosition(const char* text, int& x, int& y)
{
    const std::string s = text ? text : "";
    const std::size_t comma = s.find(',');
    if (comma == std::string::npos)
        return false;
    const auto a = std::from_chars(s.data(), s.data() + comma, x);
    const auto b = std::from_chars(s.data() + comma + 1, s.data() + s.size(), y);
    return a.ec == std::errc() && a.ptr == s.data() + comma && b.ec == std::errc() &&
           b.ptr == s.data() + s.size();
}

// The managers that keep icon positions in gvfs metadata of the desktop
// folder's files: caja, nemo and GNOME's desktop icons. They differ only in
// the key prefix and in how they are made to read the positions again.
class GvfsBackend : public DesktopBackend {
public:
    GvfsBackend(pid_t pid, std::string prefix)
        : m_pid(pid),
          m_arguments(ProcessArguments(pid)),
          m_prefix(std::move(prefix)),
          m_positionKey("metadata::" + m_prefix + "-icon-position"),
          m_timestampKey("metadata::" + m_prefix + "-icon-position-timestamp")
    {}

    const char* Name() const override { return m_prefix.c_str(); }

    BackendOutcome Save(std::vector<DeskIconRecord>& icons) override
    {
        GFile* folder = g_file_new_for_path(DesktopFolder().c_str());
        GError* error = nullptr;
        const std::string attributes = "standard::name," + m_positionKey;
        GFileEnumerator* children = g_file_enumerate_children(
            folder, attributes.c_str(), G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error);
        g_object_unref(folder);
        if (!children) {
            BackendOutcome failed{false,
                                  std::string("Cannot read the desktop folder: ") + error->message};
            g_error_free(error);
            return failed;
        }
        while (GFileInfo* info = g_file_enumerator_next_file(children, nullptr, nullptr)) {
            int x = 0, y = 0;
            if (ParsePosition(g_file_info_get_attribute_string(info, m_positionKey.c_str()), x, y))
                icons.push_back({g_file_info_get_name(info), x, y});
            g_object_unref(info);
        }
        g_object_unref(children);
        return {true, {}};
    }

    BackendOutcome Restore(const std::vector<DeskIconRecord>& icons) override
    {
        const std::string folder = DesktopFolder();
        PlacementCounts counts;
        const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
        std::string failure;
        for (const DeskIconRecord& icon : icons) {
            if (icon.name.find('/') != std::string::npos || !EntryExists(folder, icon.name)) {
                ++counts.missing;
                continue;
            }
            GFile* file = g_file_new_for_path((folder + "/" + icon.name).c_str());
            const std::string position = std::to_string(icon.x) + "," + std::to_string(icon.y);
            GError* error = nullptr;
            const bool set =
                g_file_set_attribute_string(file, m_positionKey.c_str(), position.c_str(),
                                            G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error) &&
                g_file_set_attribute_string(file, m_timestampKey.c_str(), now.c_str(),
                                            G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error);
            if (set) {
                ++counts.placed;
            } else if (failure.empty()) {
                failure = error ? error->message : "unknown error";
            }
            if (error)
                g_error_free(error);
            if (m_prefix == "nautilus" && set)
                TouchKeepingTime(file);
            g_object_unref(file);
        }
        if (!failure.empty())
            return {false, "Cannot set an icon position: " + failure};
        Reload();
        return {true, DescribePlacement(counts)};
    }

private:
    // GNOME's desktop icons follow file changes: setting the modification
    // time to what it is reports a change without changing the file.
    static void TouchKeepingTime(GFile* file)
    {
        GFileInfo* info = g_file_query_info(
            file, G_FILE_ATTRIBUTE_TIME_MODIFIED "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC,
            G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr);
        if (!info)
            return;
        g_file_set_attributes_from_info(file, info, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr,
                                        nullptr);
        g_object_unref(info);
    }

    // caja and nemo read positions when their desktop is made: switching
    // the desktop icons off and on again remakes it. A manager that ran
    // only for the desktop ends when it goes off, and is started again the
    // way it was started before.
    void Reload() const
    {
        const char* schema = m_prefix == "caja"   ? "org.mate.background"
                             : m_prefix == "nemo" ? "org.nemo.desktop"
                                                  : nullptr;
        if (!schema)
            return;
        RunCommand({"gsettings", "set", schema, "show-desktop-icons", "false"}, kCommandTimeoutMs);
        const bool ended = WaitForProcessGone(m_pid, 1000);
        RunCommand({"gsettings", "set", schema, "show-desktop-icons", "true"}, kCommandTimeoutMs);
        if (ended && !m_arguments.empty()) {
            std::vector<std::string> again = {"setsid", "-f"};
            again.insert(again.end(), m_arguments.begin(), m_arguments.end());
            RunCommand(again, kCommandTimeoutMs);
        }
    }

    pid_t m_pid;
    std::vector<std::string> m_arguments;
    std::string m_prefix;
    std::string m_positionKey;
    std::string m_timestampKey;
};

}  // namespace

std::unique_ptr<DesktopBackend> MakeGvfsBackend(pid_t pid, const std::string& prefix)
{
    return std::make_unique<GvfsBackend>(pid, prefix);
}

}  // namespace deskhook
