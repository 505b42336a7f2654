/*
 * Keeps a strip of sunken text panes pinned to the bottom of its parent. Create filters the
 * parent's events so that each resize calls Reposition. SetIndicators rebuilds the panes with
 * m_ids and m_panes kept index-aligned, which OnMenuSelect and the pane accessors rely on.
 */
#include "controls/ui/DialogStatusBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

namespace {

struct StringResource {
    int id;
    const char* text;
};

constexpr StringResource kStrings[] = {
    {101, "About Huelet"},
    {102, "Image: "},
    {103, "Size :"},
};

const QString kReady = QStringLiteral("Ready");

}  // namespace

// A linear search of the table; an unknown id gives an empty string, which OnMenuSelect turns into
// "Ready".
QString LoadStringResource(int id)
{
    for (const StringResource& s : kStrings)
        if (s.id == id)
            return QString::fromLatin1(s.text);
    return {};
}

DialogStatusBar::DialogStatusBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    if (parent)
        Create(parent);
}

// A null parent fails with no side effects. Placing the bar at once covers the parent's current
// size, since the filter only reacts to later resizes.
bool DialogStatusBar::Create(QWidget* parent)
{
    if (!parent)
        return false;
    if (parentWidget() != parent)
        setParent(parent);
    parent->installEventFilter(this);
    Reposition(parent->width(), parent->height());
    show();
    return true;
}

bool DialogStatusBar::SetIndicators(const QList<int>& ids)
{
    // The old panes are deleted first, so a second call replaces the panes rather than adding to
    // them.
    qDeleteAll(m_panes);
    m_panes.clear();
    m_ids = ids;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        auto* pane = new QLabel(ids[i] == 0 ? kReady : LoadStringResource(ids[i]), this);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // The first pane takes the spare width, as a status bar's first pane does.
        layout()->addWidget(pane);
        static_cast<QHBoxLayout*>(layout())->setStretch(static_cast<int>(i), i == 0 ? 1 : 0);
        m_panes.append(pane);
    }
    return true;
}

void DialogStatusBar::Reposition(int cx, int cy)
{
    // The bar spans the full width with its top kHeight pixels above the bottom: for a 300 x 200
    // parent it sits at (0, 180), 300 x 20.
    setGeometry(0, cy - kHeight, cx, kHeight);
    update();
}

void DialogStatusBar::OnMenuSelect(int itemId)
{
    // Ids 0 and 1 never look up a string and show "Ready". Only the first pane with id 0 gets the
    // text; with no such pane the call does nothing.
    QString text = itemId > 1 ? LoadStringResource(itemId) : QString();
    if (text.isEmpty())
        text = kReady;
    const qsizetype pane = m_ids.indexOf(0);
    if (pane >= 0)
        m_panes[pane]->setText(text);
}

QString DialogStatusBar::PaneText(int index) const
{
    return index >= 0 && index < m_panes.size() ? m_panes[index]->text() : QString();
}

void DialogStatusBar::SetPaneText(int index, const QString& text)
{
    if (index >= 0 && index < m_panes.size())
        m_panes[index]->setText(text);
}

bool DialogStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        Reposition(parentWidget()->width(), parentWidget()->height());
    return QWidget::eventFilter(watched, event);
}

void DialogStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}
