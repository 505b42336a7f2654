/*
 * Builds a striped, 225 x 200 placeholder for a tool panel, parented to the main dialog. It turns
 * the main dialog's bottom line for that panel on while it is shown and off when it is hidden,
 * chosen by its object name.
 */
#include "app/PlaceholderPanel.h"

#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "controls/ui/StripedBrush.h"

#include <QPalette>
#include <QShowEvent>

CPlaceholderPanel::CPlaceholderPanel(CMainDialog* main, const char* name)
    : QWidget(main), m_main(main)
{
    setObjectName(QString::fromLatin1(name));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, StripedBrush());
    setPalette(palette);
    resize(225, 200);
}

void CPlaceholderPanel::ShowBottomLine(bool show)
{
    // Only "colorpick" and "fontview" have a bottom line; any other name, such as a capture
    // panel's, changes nothing.
    if (objectName() == QLatin1String("colorpick"))
        m_main->ShowColorCodeLine(show);
    else if (objectName() == QLatin1String("fontview"))
        m_main->ShowFontInfoLine(show);
}

void CPlaceholderPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows and hides come from the window system, such as minimising, so only the
    // program's own show and hide switch the line.
    if (!event->spontaneous())
        ShowBottomLine(true);
}

void CPlaceholderPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        ShowBottomLine(false);
}

QWidget* CreatePlaceholderPanel(CMainDialog* main, const char* name)
{
    return new CPlaceholderPanel(main, name);
}
