#pragma once
// Typing the routing prefix, the need-by date and the patron into DOCLINE's request form.
#include <QString>

namespace dom {
class Document;
}

namespace core {
class PortalUi;
}

namespace portal {

// Each answers whether it gave a field the focus, so that the window can hand the keyboard to
// the page.
bool FillRoutingPrefix(dom::Document& document, const QString& value);
bool FillNeedByDate(dom::Document& document, const QString& value);
// Reports a top frame that refuses access in lblTips (red) and types nothing.
bool FillPatronName(dom::Document& document, const QString& value, core::PortalUi& ui);

}  // namespace portal
