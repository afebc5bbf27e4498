#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace tavoredo {

// The Mod. F24 Versamenti con elementi identificativi (F24 ELIDE), redrawn as vector art from
// the geometry of the official model, for the background of the printed pages.

// The line printed under the form on each of the three copies (page 1 to 3).
QString F24CopyLine(int page);

// Paints the whole form on a page of pixels at 96 dpi (A4 is 793.70 x 1122.52); an empty copy
// line draws the PDF page. The first copy (and the PDF page) carries the FIRMA title and the text
// of the "Autorizzo addebito" strip, as the official model does; the other copies leave them out.
void PaintF24Form(QPainter& painter, const QRectF& page, const QString& copyLine);

// A box of the form that takes one of the printed values, named after the memo of page 1 that
// prints into it ("txtCodFiscCont01", "txtCentA_02", "txtTotale" ...). The rectangle is where
// the value may be written: the white box, less the part its printed captions take and, in the
// first cent cell, the printed comma. Pixels at 96 dpi on an A4 page, as drawn.
struct F24FormCell {
    QString memo;
    QRectF rect;
};
QList<F24FormCell> F24FormCells(bool pdfPage = false);

// The whole drawing lies this far (pixels at 96 dpi) from the model's own coordinates, so that
// the memos print inside the boxes: one offset for the three copies, one for the PDF page (the
// page drawn without a copy line).
QPointF F24FormOffset(bool pdfPage);

} // namespace tavoredo
