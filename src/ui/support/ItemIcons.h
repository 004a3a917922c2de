#pragma once
// The program's own pictures, SVG files compiled into the library
// (support/icons/, listed in support/ItemIcons.qrc) and drawn at the size
// asked for, so that they stay crisp at every size: the eight item-kind images
// of the menu tree, the toolbar images, the application icon, and file icons
// for programs (these read from the files themselves).
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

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
// "Help", "Donate", "About". Holds sizes 16 to 64. Null for other names.
QIcon toolbarIcon(const QString& name);

// A picture file (".ico", ".cur", ".png", ".bmp", ...) at size x size
// pixels: of an icon file the image nearest that size, fitted into the square
// without distortion. A null pixmap when the file is not a readable picture.
QPixmap loadIconFile(const QString& hostPath, int size);
// The same from the bytes of an ".ico" file.
QPixmap loadIconData(const QByteArray& data, int size);
// The natural size of the image loadIconFile would take for `size`;
// invalid when the file is not a readable picture.
QSize iconFileSize(const QString& hostPath, int size);

// The icon of a target file of the given kind (see tc::IconFileKind, here
// as its number) at size x size pixels: a Windows program's own icon, the
// MS-DOS program image, the shortcut image, an icon file's own picture, or
// the desktop's icon for the file's type (on Windows always the shell's).
// Reads the file once; falls back to the "externalcommand" image; never fails.
QIcon fileIconOf(const QString& hostPath, int kind, int size);

// An icon holding a picture drawn at 1, 2 and 3 times `size`, so that it
// stays sharp on high-density screens.
QIcon crispIcon(const std::function<QPixmap(int)>& draw, int size);

}  // namespace mv::ui
