// `huelet pick`: the pick window for scripts. A left click prints the colour
// under the cursor as `huelet code` prints it; Esc or Stop Pick prints nothing.
#include "app/Commands.h"
#include "color/CodeStyle.h"
#include "color/PickTarget.h"
#include "platform/ScreenAccess.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// All prints the hex text and then every style; Hex prints only the hex text; Style prints the
// single style kept in PickOptions::style.
enum class PickOutput { All, Hex, Style };

// With no --style option, every format is printed.
struct PickOptions {
    PickOutput output = PickOutput::All;
    CodeStyle style = CodeStyleRgb;
};

// "all" and "hex" are matched before the style table. On an unknown name it returns false and
// leaves options as they were; a later valid --style overwrites an earlier one.
bool ParsePickStyle(std::string_view name, PickOptions& options)
{
    if (name == "all") {
        options.output = PickOutput::All;
    } else if (name == "hex") {
        options.output = PickOutput::Hex;
    } else if (const CodeStyleInfo* info = FindCodeStyleByName(name)) {
        options.output = PickOutput::Style;
        options.style = info->style;
    } else {
        return false;
    }
    return true;
}

// For All, the line is the hex text followed by a tab and one code per kCodeStyles row, in table
// order.
std::string PickLine(Color color, const PickOptions& options)
{
    switch (options.output) {
    case PickOutput::Hex:
        return FormatHexText(color);
    case PickOutput::Style:
        return FormatCodeText(color, options.style);
    case PickOutput::All:
        break;
    }
    std::string line = FormatHexText(color);
    for (const auto& info : kCodeStyles)
        line += '\t' + FormatCodeText(color, info.style);
    return line;
}

}  // namespace

int RunPickCommand(int argc, char** argv)
{
    PickOptions options;
    // Every argument must be a style option. Anything else, including a bare --style with nothing
    // after it, prints the usage and exits with 2.
    for (int k = 0; k < argc; ++k) {
        const std::string_view arg = argv[k];
        std::string_view styleName;
        if (arg == "--style" && k + 1 < argc) {
            styleName = argv[++k];
        } else if (arg.starts_with("--style=")) {
            // 8 is the length of "--style=", so the rest of the argument is the name.
            styleName = arg.substr(8);
        } else {
            std::fprintf(stderr, "Usage: huelet pick [--style rgb|c|delphi|hsi|cmy|hex|all]\n");
            return 2;
        }
        if (!ParsePickStyle(styleName, options)) {
            std::fprintf(stderr, "huelet pick: unknown style '%.*s' (rgb, c, delphi, hsi, cmy, hex, all)\n",
                         static_cast<int>(styleName.size()), styleName.data());
            return 2;
        }
    }
    // QApplication gets its own one-entry argv, so it never sees the pick options; qtArgc stays
    // alive as long as app, as QApplication requires.
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>("huelet"), nullptr};
    QApplication app(qtArgc, qtArgv);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || Screen().Size().isEmpty()) {
        std::fprintf(stderr, "huelet pick: no screen to pick from\n");
        return 2;
    }
    CPickTarget target;
    // status stays 1 unless a pick happens, so Esc or Stop Pick exits with 1 and prints nothing.
    int status = 1;
    QObject::connect(&target, &CPickTarget::picked, &app, [&](QPoint point) {
        // The pixel is read at the click's global position. The flush makes the line reach a
        // reading script before the process quits.
        const std::string line = PickLine(Screen().Pixel(point.x(), point.y()), options);
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
        status = 0;
        app.quit();
    });
    QObject::connect(&target, &CPickTarget::stopped, &app, [&] { app.quit(); });
    target.StartPick();
    app.exec();
    return status;
}
