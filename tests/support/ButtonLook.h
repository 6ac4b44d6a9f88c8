#pragma once
// What a person sees of a button: whether its disabled state paints differently from its
// enabled one (a caption colour forced for every state paints both alike).
#include <QAbstractButton>
#include <QImage>

inline bool paintsDisabledDifferently(QAbstractButton* button) {
    const bool was = button->isEnabled();
    button->setEnabled(true);
    const QImage enabled = button->grab().toImage();
    button->setEnabled(false);
    const QImage disabled = button->grab().toImage();
    button->setEnabled(was);
    return enabled != disabled;
}

// The caption fits: the button is at least as wide as its caption needs.
inline bool fitsCaption(QAbstractButton* button) {
    return button->width() >= button->sizeHint().width();
}
