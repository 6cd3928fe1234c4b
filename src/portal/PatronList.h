#pragma once
// The patron list List1 (a list widget the main window owns) and its file "SVPPats.txt".
#include <QCollator>
#include <QString>

class QListWidget;

namespace platform {
class Clipboard;
class FileSystem;
}

namespace core {
class PortalUi;
}

namespace portal {

class PatronList {
public:
    PatronList(QListWidget& list, platform::FileSystem& fs, const QString& filePath, core::PortalUi& ui);

    void LoadPatronList();
    void AddRoutedPatrons(const QString& text);
    void AppendPatronToFile(const QString& name);
    // Adds an entry at its place in the order of the system's sorted list box: alphabetical in
    // the user's language, case ignored.
    void addSorted(const QString& entry);
    // The text that a double-click or Enter hands to the patron fill (m_sSelectedPatron).
    QString selectedForFill(bool sendPatronNumberOnly) const;
    // The list's selection changed (List1_Click): how to use the list, in lblTips.
    void selectionChanged();

private:
    bool sortsBefore(const QString& a, const QString& b) const;

    QListWidget& m_list;
    platform::FileSystem& m_fs;
    QString m_filePath;
    core::PortalUi& m_ui;
    QCollator m_collator;
};

// The Edit pop-up menu's state and commands.
class EditMenu {
public:
    bool m_bCopyNNADate = false;
    bool m_bCopyDefaultRP = false;

    struct Items {
        bool copyEnabled = true;
        bool pasteEnabled = false;
    };

    void rightClickNNADate();  // the date button was right-clicked
    void rightClickRP();       // the routing button was right-clicked
    Items opening(bool patronListActive, const platform::Clipboard& clipboard) const;
    // selectedEntry: the selected patron entry, null when none.
    void copy(platform::Clipboard& clipboard, const QString& nnaDate, const QString& defaultRP,
              bool patronListActive, const QString* selectedEntry);
    void paste(bool patronListActive, const platform::Clipboard& clipboard) const;
};

}  // namespace portal
