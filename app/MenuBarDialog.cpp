/*
 * Lays out a fixed-size dialog as a menu bar stacked over a client widget, and lets plain F10 open
 * the bar.
 */
#include "app/MenuBarDialog.h"

#include "platform/PopupMenu.h"

#include <QKeyEvent>
#include <QMenuBar>

MenuBarDialog::MenuBarDialog(QWidget* parent) : QDialog(parent)
{
    m_menuBar = NewMenuBar(this);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
}

MenuBarDialog::~MenuBarDialog() = default;

void MenuBarDialog::SetClientSize(QSize size)
{
    m_menuBar->resize(size.width(), m_menuBar->height());
    // The height is asked for the client's width, so a bar that wraps to two rows pushes the
    // client down: a 200 x 100 client under a 40-pixel bar makes the dialog 200 x 140.
    const int barHeight = m_menuBar->heightForWidth(size.width());
    m_menuBar->setGeometry(0, 0, size.width(), barHeight);
    m_client->setGeometry(0, barHeight, size.width(), size.height());
    setFixedSize(size.width(), barHeight + size.height());
}

void MenuBarDialog::keyPressEvent(QKeyEvent* event)
{
    // Only a bare F10 on a visible bar with menus is taken; everything else goes to QDialog as
    // usual.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier &&
        m_menuBar->isVisible() && !m_menuBar->actions().isEmpty()) {
        m_menuBar->setActiveAction(m_menuBar->actions().constFirst());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
