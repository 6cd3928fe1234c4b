#include "platform/Clipboard.h"
#include "core/Steps.h"
#include "portal/PatronList.h"

namespace portal {

void EditMenu::rightClickNNADate()
{
    m_bCopyDefaultRP = false;
    m_bCopyNNADate = true;
}

void EditMenu::rightClickRP()
{
    m_bCopyDefaultRP = true;
    m_bCopyNNADate = false;
}

EditMenu::Items EditMenu::opening(bool patronListActive, const platform::Clipboard& clipboard) const
{
    Items items;
    if (patronListActive)
        platform::step([&] { items.pasteEnabled = clipboard.hasText(); });
    else
        items.copyEnabled = m_bCopyDefaultRP || m_bCopyNNADate;
    return items;
}

void EditMenu::copy(platform::Clipboard& clipboard, const QString& nnaDate,
                    const QString& defaultRP, bool patronListActive,
                    const QString* selectedEntry)
{
    platform::step([&] { clipboard.clear(); });
    // A button's flag outlives a menu closed without Copy, so it wins over the list.
    if (m_bCopyNNADate) {
        m_bCopyNNADate = false;
        platform::step([&] { clipboard.setText(nnaDate); });
    } else if (m_bCopyDefaultRP) {
        m_bCopyDefaultRP = false;
        platform::step([&] { clipboard.setText(defaultRP); });
    } else if (patronListActive && selectedEntry) {
        platform::step([&] { clipboard.setText(*selectedEntry); });
    }
}

void EditMenu::paste(bool, const platform::Clipboard&) const
{
    // Nothing takes pasted text: the list and its file change only through the receipts.
}

}  // namespace portal
