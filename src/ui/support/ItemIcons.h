#pragma once
// The program's own pictures, drawn in code so that they stay crisp at every
// size and need no image files: the eight item-kind images of the menu tree,
// the toolbar images, the application icon, and file icons for programs.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace mv::ui {

// The item-kind image keys in their image-list positions 1 to 8:
// "root", "closedmenu", "openedmenu", "separator", "internalcommand",
// "externalcommand", "folderlink", "brokenlink".
const QStringList& itemImageKeys();

// A kind image (one of the eight keys, or "comment" for the non-command lines
// of the command catalogue) drawn at size x size pixels; a null pixmap for any
// other key or a size below 1.
QPixmap itemPixmap(const QString& imageKey, int size);
// The same as an icon holding exactly that size; a null icon for an unknown key.
QIcon itemIcon(const QString& imageKey, int size);

// The application's window icon, drawn at the usual sizes 16 to 256.
QIcon appIcon();

// The main toolbar's image list in its positions 1 to 10: "Open", "Save",
// "Add Menu", "Add Submenu", "Add Separator", "Add Command", "Delete",
// "Rename", "Options", and "Add Folder Link" (the picture the Directory Menu
// mode gives to the Add Command button).
const QStringList& toolbarImageNames();
// By position 1 to 10; a null icon outside that range.
QIcon toolbarIcon(int imageIndex);
// By name, case-insensitive: the ten above and also "Properties", "Export",
// "Import", "Browse Program", "Browse Folder", "Start Menu", "Directory Menu",
// "Help", "Donate", "About". Holds sizes 16, 24 and 32. Null for other names.
QIcon toolbarIcon(const QString& name);

// The icon the desktop shows for an existing file (a program's own icon where
// the platform has one), at the given size; the "externalcommand" image when
// the platform offers none.
QIcon fileIcon(const QString& hostPath, int size);
// The image key under which a file's own icon is kept in the tree's image list.
inline QString fileIconKey(const QString& hostPath) { return QStringLiteral("file:") + hostPath; }

}  // namespace mv::ui
