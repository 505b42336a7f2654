/*
 * Makes one ImageButton per table row, tags it with its id, loads its artwork, and places it and
 * sets its tip. m_buttons stays parallel to m_places, so Find returns the button at the index of
 * the first row with that id.
 */
#include "controls/ui/ImageButtonTable.h"

#include "controls/ui/ImageButton.h"

ImageButtonTable::ImageButtonTable(std::span<const ImageButtonPlace> places, QWidget* parent)
    : m_places(places)
{
    for (const ImageButtonPlace& place : places) {
        auto* button = new ImageButton(parent);
        button->setProperty("controlId", place.id);
        button->LoadArtwork(place.artwork);
        button->move(place.at);
        if (place.tip)
            button->SetTipText(QString::fromLatin1(place.tip));
        m_buttons.push_back(button);
    }
}

ImageButton* ImageButtonTable::Find(int id) const
{
    for (std::size_t i = 0; i < m_places.size(); ++i)
        if (m_places[i].id == id)
            return m_buttons[i];
    return nullptr;
}
