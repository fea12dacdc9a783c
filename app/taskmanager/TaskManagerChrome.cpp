/*
 * Computes the Task Manager's own window frame as plain sizes, colours and path segments, and
 * draws nothing itself. The look's kind selects the title bar's metrics, its gradient and a
 * caption style, and that style then decides how a caption button looks. The tab layout goes by
 * the look's navigation instead, and asks its caller to measure titles where widths depend on
 * text. No state is kept between calls, so the functions can be called in whatever order a redraw
 * needs.
 */
#include "app/taskmanager/TaskManagerChrome.h"

#include "app/taskmanager/TaskManagerModel.h"

#include "core/Localization.h"

namespace tamsel::TaskManagerChrome {

namespace {

using Kind = TaskManagerLook::Kind;

TaskManagerColor fixedColor(Color c) { return TaskManagerColor::fixed(c); }

// The order here is the order on screen, left to right or top to bottom, and the number of entries
// divides the segmented control.
const std::vector<TaskManagerTab> chromeTabs{TaskManagerTab::apps, TaskManagerTab::processes,
                                             TaskManagerTab::performance};

}  // namespace

TitleBarMetrics titleBarMetrics(Kind kind) {
    switch (kind) {
    case Kind::mac: return {28, 28, 0, 6};
    case Kind::modern: return {32, 32, 0, 0};
    case Kind::flat: return {30, 30, 0, 0};
    case Kind::glass: return {28, 28, 1, 6};
    case Kind::classic: return {28, 28, 2, 6};
    }
    // Reached only by a value outside the enum; each metric is then 0.
    return {};
}

// The mac, modern and flat kinds share the flat style through the default, and so would a newly
// added kind.
CaptionStyle captionStyle(Kind kind) {
    switch (kind) {
    case Kind::glass: return CaptionStyle::glass;
    case Kind::classic: return CaptionStyle::classic;
    default: return CaptionStyle::flat;
    }
}

std::string captionSymbol(CaptionKind kind) {
    switch (kind) {
    case CaptionKind::minimize: return "minus";
    case CaptionKind::maximize: return "square";
    case CaptionKind::close: return "xmark";
    }
    return {};
}

std::string captionLabel(CaptionKind kind) {
    switch (kind) {
    case CaptionKind::minimize: return tr("Minimize");
    case CaptionKind::maximize: return tr("Maximize");
    case CaptionKind::close: return tr("Close");
    }
    return {};
}

// Only the flat style uses the height passed in; glass and classic buttons have fixed sizes. The
// flat style sets a fill, the other two a gradient and an outline, so a painter has to test which
// of them is present.
CaptionFace captionFace(CaptionKind kind, const TaskManagerLook& look, double height, bool hovered) {
    const bool close = kind == CaptionKind::close;
    CaptionFace face;
    switch (captionStyle(look.kind)) {
    case CaptionStyle::flat:
        face.size = {46, height};
        face.glyphSize = 10;
        // The hovered close button gets a red fill, so its glyph turns white; otherwise the glyph
        // keeps the look's text colour.
        face.glyph = close && hovered ? fixedColor(Color::white()) : look.foreground;
        if (hovered) face.fill = close ? fixedColor(Color::rgb(0.77, 0.17, 0.11)) : look.selection;
        break;
    case CaptionStyle::glass:
        face.size = {close ? 42.0 : 26.0, 18};
        face.glyphSize = 9;
        face.glyphBold = true;
        face.glyph = fixedColor(close ? Color::white() : Color::rgb(0.15, 0.25, 0.4));
        // Hover shows in two ways here: the close button keeps its gradient and is brightened by
        // 0.1, while the others keep brighten at 0 and raise the top colour's opacity from 0.7 to
        // 0.95.
        face.gradient = close ? Gradient{Color::rgb(0.92, 0.5, 0.45), Color::rgb(0.75, 0.2, 0.15)}
                              : Gradient{Color::white(hovered ? 0.95 : 0.7), Color::rgb(0.7, 0.8, 0.92, 0.6)};
        face.brighten = close && hovered ? 0.1 : 0;
        face.outline = Color::rgb(0.3, 0.4, 0.55, 0.8);
        break;
    case CaptionStyle::classic:
        face.size = {21, 21};
        face.glyphSize = 10;
        face.glyphBold = true;
        face.glyph = fixedColor(Color::white());
        face.gradient = close ? Gradient{Color::rgb(0.93, 0.45, 0.3), Color::rgb(0.76, 0.22, 0.1)}
                              : Gradient{Color::rgb(0.3, 0.55, 1), Color::rgb(0.1, 0.35, 0.88)};
        face.brighten = hovered ? 0.08 : 0;
        face.outline = Color::white();
        break;
    }
    return face;
}

std::vector<GradientStop> titleBarGradient(Kind kind) {
    switch (kind) {
    case Kind::glass: return {{0, Color::rgb(0.76, 0.86, 0.96)}, {1, Color::rgb(0.62, 0.75, 0.89)}};
    case Kind::classic:
        return {{0, Color::rgb(0, 0.33, 0.9)},
                {0.12, Color::rgb(0.24, 0.58, 1)},
                {0.55, Color::rgb(0.02, 0.36, 0.9)},
                {1, Color::rgb(0, 0.3, 0.82)}};
    default: return {};
    }
}

double classicTabHeightFor(bool selected) { return selected ? classicTabSelectedHeight : classicTabHeight; }

bool classicTabShowsAccentBar(const TaskManagerLook& look, bool selected) {
    return selected && look.kind == Kind::glass;
}

// The path starts at the bottom left, with y growing downwards, and runs clockwise to the bottom
// right. For an 80 by 24 rectangle at the origin with radius 3 it goes (0,24), (0,3), (3,0),
// (77,0), (80,3), (80,24), each curve bending around its square corner.
std::vector<TopBorderSegment> unevenTopBorder(const Rect& rect, double radius) {
    using S = TopBorderSegment::Kind;
    const double r = radius;
    return {
        {S::move, {rect.minX(), rect.maxY()}, {}},
        {S::line, {rect.minX(), rect.minY() + r}, {}},
        {S::quad, {rect.minX() + r, rect.minY()}, {rect.minX(), rect.minY()}},
        {S::line, {rect.maxX() - r, rect.minY()}, {}},
        {S::quad, {rect.maxX(), rect.minY() + r}, {rect.maxX(), rect.minY()}},
        {S::line, {rect.maxX(), rect.maxY()}, {}},
    };
}

std::vector<TabFrame> tabFrames(TaskManagerLook::Navigation navigation, TaskManagerTab selected, double height,
                                const std::function<double(const std::string&)>& textWidth) {
    using Navigation = TaskManagerLook::Navigation;
    std::vector<TabFrame> frames;
    // Running left edge for the two navigations whose widths come from measured titles; the other
    // two place entries by index and never call textWidth.
    double x = 0;
    for (size_t i = 0; i < chromeTabs.size(); ++i) {
        const TaskManagerTab tab = chromeTabs[i];
        const double index = static_cast<double>(i);
        switch (navigation) {
        case Navigation::segmented: {
            // Three tabs share 330 points, so each is 110 wide and they start at 0, 110 and 220.
            const double w = segmentedWidth / static_cast<double>(chromeTabs.size());
            frames.push_back({tab, {w * index, 0, w, height}});
            break;
        }
        case Navigation::sidebar:
            // The second entry, for example, stands at y = 8 + 1 * (34 + 2) = 44 and is 180 - 2 *
            // 8 = 164 wide.
            frames.push_back({tab,
                              {sidebarInset, sidebarInset + index * (sidebarEntryHeight + sidebarEntrySpacing),
                               sidebarWidth - 2 * sidebarInset, sidebarEntryHeight}});
            break;
        case Navigation::underlineTabs: {
            const double w = textWidth(title(tab));
            // Text, gap and bar make 16 + 5 + 2 = 23 points, centred in the height: in 40 points
            // the entry starts at y = 8.5.
            const double h = tabTextHeight + underlineGap + underlineBarHeight;
            frames.push_back({tab, {x, (height - h) / 2, w, h}});
            x += w + underlineSpacing;
            break;
        }
        case Navigation::classicTabs: {
            const double w = textWidth(title(tab)) + 2 * classicTabPadding;
            const double h = classicTabHeightFor(tab == selected);
            // Measuring from the bottom makes the tabs meet the pane: in a height of 24 the
            // selected tab starts at y = 0 and the others at y = 3. No spacing is added to x, so
            // neighbours touch.
            frames.push_back({tab, {x, height - h, w, h}});
            x += w;
            break;
        }
        }
    }
    return frames;
}

}  // namespace tamsel::TaskManagerChrome
