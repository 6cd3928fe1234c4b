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

// What a fill did. A fill that typed nothing says why in lblTips (red).
enum class FillResult {
    NoField,  // no request form with the field on the page (or the typing failed)
    Refused,  // the patron fill met a top frame that refuses access
    Typed,    // the value is in the field, which did not take the focus
    Focused,  // the value is in the field, which has the focus: the window hands it the keyboard
};

FillResult FillRoutingPrefix(dom::Document& document, const QString& value, core::PortalUi& ui);
FillResult FillNeedByDate(dom::Document& document, const QString& value, core::PortalUi& ui);
// A top frame that refuses access ends this fill before it types anything.
FillResult FillPatronName(dom::Document& document, const QString& value, core::PortalUi& ui);

}  // namespace portal
