// The floor for a command-line start: a program linked to QtCore alone that
// prints one line, as `huelet code` does.
#include <QString>

#include <cstdio>

int main(int argc, char**)
{
    const QString line = QStringLiteral("#%1").arg(argc, 6, 16, QLatin1Char('0'));
    std::printf("%s\n", qPrintable(line));
    return 0;
}
