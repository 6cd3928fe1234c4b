/*
 * Flattens an element's visible text by walking its children depth-first. Text nodes are appended
 * with their whitespace simplified, BR and each child whose display is neither inline nor none add
 * CR LF, and table cells add a tab. Subtrees whose display is none are skipped.
 */
#include "platform/ElementText.h"

#include "platform/Dom.h"

namespace dom {

// Provisional: plain concatenation with line ends after blocks, rows and BR, tabs between cells.
static void walk(const Element& e, QString& out)
{
    // A hidden element adds nothing, and neither do any of its descendants.
    if (e.display() == QLatin1String("none"))
        return;
    for (Node* n : e.childNodes()) {
        if (!n->isElement()) {
            // simplified also trims both ends, so the text nodes "a " and "b" join as "ab".
            out += n->data().simplified();
            continue;
        }
        const auto& c = static_cast<const Element&>(*n);
        if (c.tagName() == QLatin1String("BR")) {
            out += QStringLiteral("\r\n");
            continue;
        }
        walk(c, out);
        // A row with two cells gives "x\ty\t\r\n": a tab after each cell, then a line end after
        // the row.
        const QString& d = c.display();
        if (d == QLatin1String("table-cell"))
            out += QLatin1Char('\t');
        else if (d != QLatin1String("inline") && d != QLatin1String("none"))
            out += QStringLiteral("\r\n");
    }
}

QString elementText(const Element& element)
{
    QString out;
    walk(element, out);
    return out;
}

}  // namespace dom
