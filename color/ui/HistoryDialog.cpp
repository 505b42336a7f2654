/*
 * Shows the colour history from the settings file as a scrolling list in a tool window, with
 * Export and Clear buttons. Reload rereads the file into m_history and the list. Removing or
 * clearing builds a new history, writes it through Store and reloads. Choosing a row emits its
 * colour. The window deletes itself on close and is in the tool window list while it exists.
 */
#include "color/ui/HistoryDialog.h"

#include "base/SafeFileWriter.h"
#include "color/core/PaletteExport.h"
#include "color/core/PickSettings.h"
#include "color/ui/HistoryList.h"
#include "controls/ui/ToolWindowList.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Colour History");
// The list area is sized to show this many rows; any further rows scroll.
constexpr int kVisibleRows = 12;

QString NameFilters()
{
    QStringList filters;
    for (const PaletteFormatEntry& entry : kPaletteFormats)
        filters << QString::fromLatin1(entry.filter);
    // Qt's file dialog separates name filters with ";;".
    return filters.join(QStringLiteral(";;"));
}

}  // namespace

HistoryDialog::HistoryDialog(const QString& settingsPath, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settingsPath(settingsPath),
      m_list(new HistoryList),
      m_scroll(new QScrollArea(this)),
      m_export(new QPushButton(QStringLiteral("Export..."), this)),
      m_clear(new QPushButton(QStringLiteral("Clear"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    // The scroll area takes ownership of the list, which was created without a parent.
    m_scroll->setWidget(m_list);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Width fits the list, the always-shown scroll bar and both frame edges, so nothing scrolls
    // sideways; height fits kVisibleRows rows.
    m_scroll->setFixedSize(HistoryList::kWidth + m_scroll->verticalScrollBar()->sizeHint().width() +
                               2 * m_scroll->frameWidth(),
                           HistoryList::kRowHeight * kVisibleRows + 2 * m_scroll->frameWidth());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_export);
    buttons->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_scroll);
    layout->addLayout(buttons);
    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_list, &HistoryList::chosen, this, [this](int index) {
        // The index is a row of the list, so the colour comes from what is shown rather than from
        // a reread of the file.
        emit colorChosen(m_list->Colors()[static_cast<std::size_t>(index)]);
    });
    connect(m_list, &HistoryList::removeAsked, this, &HistoryDialog::OnRemove);
    connect(m_export, &QPushButton::clicked, this, &HistoryDialog::OnExport);
    connect(m_clear, &QPushButton::clicked, this, &HistoryDialog::OnClear);
    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Add(this);
    Reload();
}

HistoryDialog::~HistoryDialog()
{
    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Remove(this);
}

void HistoryDialog::Reload()
{
    m_history = LoadColorHistory(m_settingsPath);
    m_list->SetColors(m_history.Colors());
    // Clear is offered only while the history holds colours.
    m_clear->setEnabled(!m_history.Empty());
}

void HistoryDialog::changeEvent(QEvent* event)
{
    // `huelet pick` may have added colours meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Reload();
    QDialog::changeEvent(event);
}

void HistoryDialog::Store(const ColorHistory& history)
{
    // A failed write is reported, and then the file is reread so the list shows what the file
    // actually holds.
    if (!SaveColorHistory(m_settingsPath, history))
        QMessageBox::warning(this, kTitle, QStringLiteral("Cannot write %1.").arg(m_settingsPath));
    Reload();
}

void HistoryDialog::OnRemove(int index)
{
    // The colour shown there, wherever the file now holds it.
    const std::vector<Color>& shown = m_list->Colors();
    if (index < 0 || static_cast<std::size_t>(index) >= shown.size())
        return;
    ColorHistory history = LoadColorHistory(m_settingsPath);
    const std::vector<Color>& colors = history.Colors();
    const auto at = std::find(colors.begin(), colors.end(), shown[static_cast<std::size_t>(index)]);
    if (at != colors.end())
        history.Remove(static_cast<std::size_t>(at - colors.begin()));
    Store(history);
}

void HistoryDialog::OnClear()
{
    if (QMessageBox::question(this, kTitle, QStringLiteral("Clear the colour history?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    Store(ColorHistory());
}

void HistoryDialog::OnExport()
{
    QFileDialog dialog(this, QStringLiteral("Export Colour History"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(NameFilters());
    dialog.setDefaultSuffix(QString::fromLatin1(kPaletteFormats[0].extension));
    // Changing the filter changes the suffix that is added to a name typed without one.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        for (const PaletteFormatEntry& entry : kPaletteFormats)
            if (filter == QLatin1String(entry.filter))
                dialog.setDefaultSuffix(QString::fromLatin1(entry.extension));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const std::string native = QFile::encodeName(path).toStdString();
    // The format is chosen from the file name, not from the selected filter.
    const auto format = PaletteFormatFor(native);
    if (!format) {
        QMessageBox::warning(this, kTitle,
                             QStringLiteral("Name the file %1.")
                                 .arg(QString::fromStdString(PaletteExtensionList())));
        return;
    }
    // Rereads the file so the export includes colours added since the list was last shown.
    Reload();
    std::string error;
    if (!WriteFileSafely(native, WritePalette(*format, m_history.Colors()), &error))
        QMessageBox::warning(this, kTitle, QString::fromStdString(error));
}
