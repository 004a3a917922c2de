#pragma once
// ilsTreeView: the images of the menu tree under their keys. The eight kind
// images come first (built-in, or the user's icon files with the built-in
// ones where a file is unusable), then the icons of target files, made on
// demand under the keys tc::FileIconKeys hands out.
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "settings/Settings.h"
#include "tc/FileIconKey.h"

namespace mv::ui {

// A file on a network place ("\\server\share\...") is not looked at while the
// setting SearchForNetworkPaths is off.
bool NetworkPathBarred(const QString& stored, int searchForNetworkPaths);

class TreeImageList {
public:
    // Stored path -> host path, for the custom icon files.
    using HostPath = std::function<QString(const QString&)>;

    // IconsSize clamped to 16..64 (kept in the settings), the list emptied and
    // filled with the kind images of the settings.
    void PrepareTreeIcons(settings::Settings& s, const HostPath& hostPath = {});
    void ClearfrmMainIcons();
    void SetTvwDefaultIcons();
    void LoadCustomTvwIcons(const settings::Settings& s, const HostPath& hostPath = {});

    // The key of an existing file's own icon, making the image when needed.
    std::string GetFileIconKey(const std::string& hostPath);

    int imageSize() const { return size_; }
    bool contains(const QString& key) const { return images_.contains(key); }
    // Keys in the order the images were added.
    const QStringList& keys() const { return order_; }
    // The image of a key; a key the list does not hold (a file icon lost with
    // a rebuild) shows the "externalcommand" image.
    QIcon icon(const QString& key) const;
    tc::FileIconKeys& fileKeys() { return keys_; }

private:
    void add(const QString& key, const QIcon& icon);
    int size_ = 16;
    QHash<QString, QIcon> images_;
    QStringList order_;
    tc::FileIconKeys keys_;
};

}  // namespace mv::ui
