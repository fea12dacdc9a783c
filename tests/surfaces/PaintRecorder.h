#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QWidget;

namespace tamsel {

// A line of text as a painter drew it, in the device's pixels.
struct DrawnText {
    QString text;
    // Where its glyphs have ink.
    QRectF ink;
    // What the painter let through while it drew: the painter's clip and the widget's visible
    // part; none for no clip.
    std::optional<QPainterPath> clip;
    // The pen with the painter's opacity in its alpha.
    QColor color;
    double pixelSize = 0;
    bool bold = false;
    // The widget whose paint event drew it.
    const QWidget* widget = nullptr;
    // Its place among everything the painter drew.
    int order = 0;
};

// An image drawn at a small square-ish frame: an icon or a picture of one.
struct DrawnIcon {
    QRectF frame;
    int order = 0;
};

// A filled shape, kept for telling a plate laid over an icon (a badge's) from the icon itself.
struct DrawnFill {
    QRectF bounds;
    int order = 0;
};

// A paint device that draws what a painter asks onto an image, as the raster engine does, and
// notes each text it draws, with its frame, colour, size and clip: every widget, Qt's own among
// them, reaches it with its text. It can leave the texts out, so the image shows what lies
// under them.
class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(QSize size, bool drawsTexts = true);
    ~PaintRecorder() override;
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    QPaintEngine* paintEngine() const override;

    const QImage& image() const { return image_; }
    const std::vector<DrawnText>& texts() const { return texts_; }
    const std::vector<DrawnIcon>& icons() const { return icons_; }
    const std::vector<DrawnFill>& fills() const { return fills_; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    friend class Engine;

    QImage image_;
    bool drawsTexts_;
    std::vector<DrawnText> texts_;
    std::vector<DrawnIcon> icons_;
    std::vector<DrawnFill> fills_;
    std::unique_ptr<Engine> engine_;
};

// A window and its children drawn as `QWidget::grab` draws them, recorded.
struct Recording {
    QImage image;
    std::vector<DrawnText> texts;
    std::vector<DrawnIcon> icons;
    std::vector<DrawnFill> fills;
};
Recording record(QWidget& window, bool drawsTexts = true);

}  // namespace tamsel
