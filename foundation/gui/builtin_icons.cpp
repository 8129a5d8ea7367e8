#include "foundation/gui/builtin_icons.h"

#include <QApplication>
#include <QCommonStyle>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <array>
#include <memory>

namespace marvik {

namespace {

// One of Qt's picture files and the size Qt adds it with.
struct Picture {
    const char* file;
    QSize size;
};
struct StandardPictures {
    QStyle::StandardPixmap id;
    std::array<Picture, 3> pictures;
};
// As Qt's common style adds them (left to right), smallest first. The OK
// tick's largest picture is 128 x 126 pixels added as 128 x 128: Qt reads
// that one when it is first drawn, and so it is taken from Qt's own icon.
const StandardPictures knownPictures[] = {
    {QStyle::SP_ToolBarHorizontalExtensionButton,
     {{{"toolbar-ext-h-8", {8, 5}}, {"toolbar-ext-h-16", {16, 10}}, {"toolbar-ext-h-32", {32, 20}}}}},
    {QStyle::SP_ToolBarVerticalExtensionButton,
     {{{"toolbar-ext-v-5", {5, 8}}, {"toolbar-ext-v-10", {10, 16}}, {"toolbar-ext-v-20", {20, 32}}}}},
    {QStyle::SP_DialogOkButton,
     {{{"standardbutton-ok-16", {16, 16}}, {"standardbutton-ok-32", {32, 32}}, {"standardbutton-ok-128", {128, 128}}}}},
};

int area(const QSize& s) { return s.width() * s.height(); }

// What the icons of one standard picture share: each file read once, when
// first drawn, and the base style's own icon, made when first wanted.
struct Pictures {
    QPointer<QStyle> base;
    const StandardPictures* known = nullptr;
    std::array<QIcon, 3> read;
    std::array<bool, 3> unreadable{};
    QIcon own;

    // The picture Qt's icon draws at `size`: the smallest whose area covers
    // it, else the largest.
    std::size_t match(const QSize& size) const
    {
        std::size_t best = known->pictures.size() - 1;
        for (std::size_t i = known->pictures.size(); i-- > 0;)
            if (area(known->pictures[i].size) >= area(size)) best = i;
        return best;
    }
    const QIcon& base_icon()
    {
        if (own.isNull()) {
            QStyleOption leftToRight;
            leftToRight.direction = Qt::LeftToRight;
            if (base) own = base->standardIcon(known->id, &leftToRight);
            else
                own = QCommonStyle().standardIcon(known->id, &leftToRight);
        }
        return own;
    }
    // An icon holding only the picture Qt's icon draws at `size`, so that it
    // draws as Qt's icon does.
    const QIcon& icon_for(const QSize& size)
    {
        const std::size_t i = match(size);
        if (read[i].isNull() && !unreadable[i]) {
            const Picture& p = known->pictures[i];
            QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1.png").arg(p.file), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (image.size() == p.size) read[i].addPixmap(QPixmap::fromImage(image));
            else
                unreadable[i] = true;
        }
        return unreadable[i] ? base_icon() : read[i];
    }
};

class BuiltinIconEngine final : public QIconEngine {
public:
    explicit BuiltinIconEngine(std::shared_ptr<Pictures> pictures) : pictures_(std::move(pictures)) {}
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures_->icon_for(size).pixmap(size, 1.0, mode, state);
    }
    // Only asked for a screen of more than one pixel per point, where Qt's
    // own icon draws.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 1.0) return pixmap(size, mode, state);
        return pictures_->base_icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        if (ratio == 1.0) painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
        else
            pictures_->base_icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures_->icon_for(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return pictures_->base_icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("marvik-builtin"); }
    QIconEngine* clone() const override { return new BuiltinIconEngine(pictures_); }
    bool isNull() override { return false; }

private:
    std::shared_ptr<Pictures> pictures_;
};

// The pictures of `id` when `base` takes them from Qt's own files, else null.
std::shared_ptr<Pictures> builtin_pictures(const QStyle& base, QStyle::StandardPixmap id)
{
    // An icon theme may give its own; other styles may draw their own; on a
    // screen of more pixels per point Qt chooses among its pictures by scale.
    if (!QIcon::themeName().isEmpty() || (base.name() != "fusion" && base.name() != "windows") ||
        (qGuiApp && qGuiApp->devicePixelRatio() > 1.0))
        return nullptr;
    for (const StandardPictures& known : knownPictures)
        if (known.id == id) {
            auto pictures = std::make_shared<Pictures>();
            pictures->base = const_cast<QStyle*>(&base);
            pictures->known = &known;
            return pictures;
        }
    return nullptr;
}

class BuiltinIconStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap id, const QStyleOption* option, const QWidget* widget) const override
    {
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        if (!rightToLeft)
            if (auto pictures = builtin_pictures(*baseStyle(), id)) return QIcon(new BuiltinIconEngine(pictures));
        return QProxyStyle::standardIcon(id, option, widget);
    }
};

}  // namespace

QIcon builtin_standard_icon(const QStyle& base, QStyle::StandardPixmap picture)
{
    if (!QGuiApplication::isRightToLeft())
        if (auto pictures = builtin_pictures(base, picture)) return QIcon(new BuiltinIconEngine(pictures));
    return base.standardIcon(picture);
}

void use_builtin_standard_icons() { QApplication::setStyle(new BuiltinIconStyle(QApplication::style())); }

}  // namespace marvik
