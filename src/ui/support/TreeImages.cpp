/*
 * Fills and serves the icon list of the tree. PrepareTreeIcons sets the size for the images made
 * after it, empties the list and loads the kind images; GetFileIconKey then adds file icons as
 * they are asked for. The image table, the key order and the key maker depend on each other, so
 * ClearfrmMainIcons resets them together.
 */
#include "ui/support/TreeImages.h"

#include <QFile>
#include <QFileInfo>

#include "ui/support/ItemIcons.h"

namespace mv::ui {

bool NetworkPathBarred(const QString& stored, int searchForNetworkPaths) {
    return searchForNetworkPaths == 0 && stored.startsWith(QLatin1String("\\\\"));
}

void TreeImageList::PrepareTreeIcons(settings::Settings& s, const HostPath& hostPath) {
    s.IconsSize = static_cast<std::int16_t>(std::clamp<int>(s.IconsSize, 16, 64));
    size_ = s.IconsSize;
    ClearfrmMainIcons();
    if (s.UseDefaultIcons == 1)
        SetTvwDefaultIcons();
    else
        LoadCustomTvwIcons(s, hostPath);
}

void TreeImageList::ClearfrmMainIcons() {
    images_.clear();
    order_.clear();
    keys_.imagesCleared();
}

// An icon put under a key already held replaces the picture but keeps the key's place, so order_
// holds no duplicates.
void TreeImageList::add(const QString& key, const QIcon& icon) {
    if (!images_.contains(key)) order_.append(key);
    images_.insert(key, icon);
}

void TreeImageList::SetTvwDefaultIcons() {
    for (const QString& key : itemImageKeys()) add(key, itemIcon(key, size_));
}

void TreeImageList::LoadCustomTvwIcons(const settings::Settings& s, const HostPath& hostPath) {
    const QStringList& kinds = itemImageKeys();
    for (int n = 1; n <= 8; ++n) {
        // Icon is counted from 1 and the key list from 0, so Icon[1] belongs to kinds[0]; the list
        // must hold at least eight keys.
        const QString key = kinds.at(n - 1);
        const QString stored = QString::fromStdString(settings::TextOf(s.Icon[n]));
        QIcon icon;
        if (!stored.isEmpty() && !NetworkPathBarred(stored, s.SearchForNetworkPaths)) {
            const QString file = hostPath ? hostPath(stored) : stored;
            if (QFileInfo(file).isFile())
                icon = crispIcon([&file](int pixels) { return loadIconFile(file, pixels); }, size_);
        }
        // An empty, barred or missing file arrives here with a null icon; one that loaded but
        // offers no sizes counts as unusable too.
        if (icon.isNull() || icon.availableSizes().isEmpty()) icon = itemIcon(key, size_);
        add(key, icon);
    }
}

std::string TreeImageList::GetFileIconKey(const std::string& hostPath) {
    const QString path = QString::fromStdString(hostPath);
    const std::string name = QFileInfo(path).fileName().toStdString();
    const tc::IconFileKind kind = tc::ClassifyIconFile(QFile::encodeName(path).toStdString());
    const auto key = keys_.GetFileIconKey(
        name, kind, [this](const std::string& k) { return contains(QString::fromStdString(k)); });
    // So far there is only a key: the image has to be added under it before returning, or icon()
    // would show its fallback.
    if (key.makeImage) {
        const int kindNumber = static_cast<int>(kind);
        add(QString::fromStdString(key.key), fileIconOf(path, kindNumber, size_));
    }
    return key.key;
}

QIcon TreeImageList::icon(const QString& key) const {
    const auto it = images_.constFind(key);
    if (it != images_.constEnd()) return *it;
    return itemIcon(QStringLiteral("externalcommand"), size_);
}

}  // namespace mv::ui
