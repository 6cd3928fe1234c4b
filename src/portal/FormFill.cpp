#include "portal/FormFill.h"

#include "browser/Dom.h"
#include "core/Steps.h"
#include "core/PortalUi.h"

#include <QStringList>

namespace portal {

namespace {

struct FillKind {
    QStringList formNames;  // compared exactly, case included
    QString field;          // the INPUT's name
    QString what;           // the value, as lblTips names it
    bool refusedStops;      // a top frame refusing access ends the walk, and lblTips says so
};

const FillKind kRoutingPrefix{{QStringLiteral("ROUTING"), QStringLiteral("RouteForm")},
                              QStringLiteral("PREFIX_LIBID"),
                              QStringLiteral("The routing prefix"),
                              false};
const FillKind kNeedByDate{
    {QStringLiteral("ROUTING"), QStringLiteral("RouteForm"), QStringLiteral("theform")},
    QStringLiteral("NEED_BY_DATE"),
    QStringLiteral("The need-by date"),
    false};
const FillKind kPatronName{
    {QStringLiteral("ROUTING"), QStringLiteral("RouteForm"), QStringLiteral("theform")},
    QStringLiteral("PNAME"),
    QStringLiteral("The patron"),
    true};

// Forms reached from Locator+ live in a frame of another site that the page may not touch.
QString locatorRefusedText()
{
    return QStringLiteral("Since this request is being made on a form from Locator+, ")
           + QStringLiteral("We aren't permitted to enter data automatically here.  Instead, "
                            "right-click on the chosen Patron Number, ")
           + QStringLiteral(" Choose 'Copy' from the Context Menu, and then right-click in the "
                            "Patron Name Box below and choose 'Paste'.");
}

// The first form with an accepted name in the first readable sub-frame that has one, under any
// top frame named MAINFRAME (case ignored). The MAINFRAME document itself holds no request form.
// With refusedStops, a top frame refusing access ends the walk with refused set.
dom::Element* FindRequestForm(dom::Document& document, const QStringList& formNames,
                              bool refusedStops, bool& refused)
{
    refused = false;
    const dom::FrameList topFrames = document.frames();
    const int topCount = topFrames.length();
    for (int i = 0; i < topCount; ++i) {
        QString name;
        const quint32 failure = platform::step([&] { name = topFrames.item(i).name(); });
        if (failure) {
            if (refusedStops && failure == dom::kAccessDenied) {
                refused = true;
                return nullptr;
            }
            continue;
        }
        if (name.toUpper() != QLatin1String("MAINFRAME"))
            continue;

        std::shared_ptr<dom::Document> mainDoc;
        if (platform::step([&] { mainDoc = topFrames.item(i).document(); }))
            continue;
        const dom::FrameList subFrames = mainDoc->frames();
        for (int j = 0; j < subFrames.length(); ++j) {
            std::shared_ptr<dom::Document> subDoc;
            // The name is not used: reading it shows whether the sub-frame may be read at all.
            if (platform::step([&] {
                    (void)subFrames.item(j).name();
                    subDoc = subFrames.item(j).document();
                }))
                continue;
            for (dom::Element* form : subDoc->forms())
                if (formNames.contains(form->name()))
                    return form;
        }
    }
    return nullptr;
}

// Types value into the form's INPUT named field as the user would: focus, then replace its text.
FillResult typeInto(dom::Element& form, const QString& field, const QString& value)
{
    dom::Element* input = nullptr;
    if (platform::step([&] { input = form.all().tags(QStringLiteral("INPUT")).namedItem(field); }))
        return FillResult::NoField;
    const bool focused = !platform::step([&] { input->focus(); });
    if (platform::step([&] { input->createTextRange().setText(value); }))
        return FillResult::NoField;
    return focused ? FillResult::Focused : FillResult::Typed;
}

FillResult fill(dom::Document& document, const FillKind& kind, const QString& value,
                core::PortalUi& ui)
{
    bool refused = false;
    dom::Element* form = document.isHtml()
        ? FindRequestForm(document, kind.formNames, kind.refusedStops, refused)
        : nullptr;
    if (refused) {
        ui.setTipsColor(core::kTipsRed);
        ui.setTipsText(locatorRefusedText());
        return FillResult::Refused;
    }
    const FillResult result = form ? typeInto(*form, kind.field, value) : FillResult::NoField;
    if (result == FillResult::NoField) {
        // A click that types nothing must not pass for one that did.
        ui.setTipsColor(core::kTipsRed);
        ui.setTipsText(kind.what + QStringLiteral(" could not be typed: this page shows no "
                                                  "request form with its field."));
    }
    return result;
}

}  // namespace

FillResult FillRoutingPrefix(dom::Document& document, const QString& value, core::PortalUi& ui)
{
    return fill(document, kRoutingPrefix, value, ui);
}

FillResult FillNeedByDate(dom::Document& document, const QString& value, core::PortalUi& ui)
{
    return fill(document, kNeedByDate, value, ui);
}

FillResult FillPatronName(dom::Document& document, const QString& value, core::PortalUi& ui)
{
    return fill(document, kPatronName, value, ui);
}

}  // namespace portal
