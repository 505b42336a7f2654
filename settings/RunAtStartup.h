#pragma once
#include <QString>

// Start with the session: an XDG autostart entry whose Exec= names the
// program file. The entry is ours alone, so writing it replaces it whole.

// $XDG_CONFIG_HOME/autostart/huelet.desktop (absolute XDG_CONFIG_HOME only;
// default ~/.config/autostart/huelet.desktop).
QString AutostartEntryPath();

// Exec= value that runs exactly `program` with no arguments, quoted and
// escaped by the Desktop Entry rules: blanks, quotes, '$', '`', '\', '%' and
// line breaks in the path cannot change the command.
QString QuoteExecProgram(const QString& program);
// The program an Exec= value written by QuoteExecProgram runs; empty when the
// value is not a single quoted program.
QString UnquoteExecProgram(const QString& value);

// With `enable` 1 writes the entry for `path` and answers 1 when it was
// written, else 0; with anything else deletes it and answers 0.
int SetRunAtStartup(const QString& path, int enable, const QString& entryFile);
int SetRunAtStartup(const QString& path, int enable);

// Brings the entry up to date at start: no entry leaves `flag` as it is; an
// entry naming `path` sets it to 1; an entry naming another program (the
// program was moved) is rewritten for `path` and `flag` becomes the result.
void SyncRunAtStartup(const QString& path, int& flag, const QString& entryFile);
void SyncRunAtStartup(const QString& path, int& flag);

// The program an existing entry runs; empty when there is none or it cannot
// be read.
QString ReadAutostartProgram(const QString& entryFile);
