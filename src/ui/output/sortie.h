#pragma once

#include <QImage>

namespace vellaro {

// Puts a window's snapshot on the clipboard as a bitmap image.
void copieDansPressePapiers(const QImage& instantane);

// Hands a snapshot to the print layout window, created on first use; returns
// when that window closes.
void imprimeInstantane(const QImage& instantane);

// The shared copy/print menu handler: tag 0 copies, any other tag prints.
void copieOuImprime(const QImage& instantane, int tag);

} // namespace vellaro
