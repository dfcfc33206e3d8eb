#pragma once

#include "core/raster/segment.h"

#include <QImage>
#include <QPainter>

namespace vellaro {

// Antialiased segments with ends anywhere within a pixel, for the Moho
// section whose rays advance by a fraction of a pixel at each step. One
// painter stays open over the whole drawing: its set-up costs several times a
// short line. Consecutive segments abut without overlap.
class PeintreSegments {
public:
    // The bitmap must outlive the drawer; nothing else may paint on it meanwhile.
    explicit PeintreSegments(QImage& bitmap);
    PeintreSegments(const PeintreSegments&) = delete;
    PeintreSegments& operator=(const PeintreSegments&) = delete;

    void trace(const Visite& visite);

private:
    QPainter Painter;
};

} // namespace vellaro
