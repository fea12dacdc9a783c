/*
 * Computes where the start menu's parts stand and what its chrome draws, as plain data with no
 * widget involved. rootFrames divides the root for a theme, and its optional rectangles then tell
 * the other functions which parts exist: a rail leads to the column layout, a footer to a bar
 * along the bottom. chromeButtons places buttons in those frames, and footerDrawing needs the same
 * frames together with those buttons. Callers should pass one Measure throughout, because the
 * drawings measure texts and symbols again and rely on getting the sizes the frames were built
 * from.
 */
#include "app/start/views/StartMenuLayout.h"

#include "core/Localization.h"

namespace tamsel::StartMenuLayout {

namespace {

// Used both to measure the symbol in rootFrames and to draw it in chromeDrawing, so its frame fits
// the weight that is drawn.
FontSpec startSymbolFont(TaskbarTheme theme) {
    return {searchSymbolSize, theme == TaskbarTheme::windows11 ? FontSpec::Weight::semibold : FontSpec::Weight::regular};
}

// Begins with a white box without a stroke, which is what windows10 keeps. The other themes add a
// stroke, and windows11 also replaces the fill, leaving it nearly transparent in the dark.
ShapeItem startBoxShape(const Rect& frame, const ThemeStyle& style) {
    ShapeItem box;
    box.frame = frame;
    box.fill = Fill(Color::white());
    switch (style.theme) {
        case TaskbarTheme::windows11:
            box.shape = ShapeKind::capsule;
            box.fill = Fill(Color::white(style.dark ? 0.08 : 1));
            box.stroke = Stroke{style.dark ? Color::white(0.12) : Color::black(0.10), 1};
            break;
        case TaskbarTheme::windows10: break;
        case TaskbarTheme::windows7:
            box.shape = ShapeKind::roundedRectangle;
            box.cornerRadius = 3;
            box.stroke = Stroke{Color::black(0.25), 1};
            break;
        case TaskbarTheme::windowsXP: box.stroke = Stroke{Color::rgb(0.48, 0.60, 0.85), 1}; break;
    }
    return box;
}

ShapeItem startFilledRect(const Rect& frame, Fill fill) {
    ShapeItem shape;
    shape.frame = frame;
    shape.fill = std::move(fill);
    return shape;
}

}  // namespace

// The single test for the column layout: the root's size, its corners, the frames and the absence
// of a footer all follow from it.
bool usesColumns(TaskbarTheme theme) { return theme == TaskbarTheme::windows10; }

Size rootSize(TaskbarTheme theme) { return usesColumns(theme) ? windows10Size : standardSize; }

double cornerRadius(const ThemeStyle& style) { return usesColumns(style.theme) ? 0 : style.popupCornerRadius; }

// Works from the top down: side columns or header band first, then the search box, then the body
// in whatever height is left above the footer. Parts a theme does not have stay empty.
RootFrames rootFrames(TaskbarTheme theme, const Measure& measure) {
    RootFrames f;
    const Size size = rootSize(theme);
    const double insetY = theme == TaskbarTheme::windows11 ? 8 : 6;
    const double rowHeight = fieldHeight + 2 * insetY;
    double columnX = 0, columnWidth = size.width, top = 0, padding = searchRowPadding;
    // The tiles take all the width right of the divider. With a rail of 48, a list column of 260
    // and a divider of 1 in a root 700 wide, they would start at 309 and be 391 wide.
    if (usesColumns(theme)) {
        f.rail = Rect{0, 0, railWidth, size.height};
        columnX = railWidth;
        columnWidth = listColumnWidth;
        padding = windows10SearchRowPadding;
        f.divider = Rect{columnX + columnWidth, 0, dividerWidth, size.height};
        f.tiles = Rect{f.divider->maxX(), 0, size.width - f.divider->maxX(), size.height};
    } else if (theme == TaskbarTheme::windowsXP) {
        f.headerBand = Rect{0, 0, size.width, xpHeaderContentHeight + 2 * xpHeaderPaddingY};
        f.headerContent = Rect{xpHeaderPaddingX, xpHeaderPaddingY, size.width - 2 * xpHeaderPaddingX, xpHeaderContentHeight};
        // Moves the search box, and the body with it, below the header band.
        top = f.headerBand->maxY();
    }
    f.searchBox = {columnX + padding, top + padding, columnWidth - 2 * padding, rowHeight};
    const double symbolWidth = measure.symbol("magnifyingglass", startSymbolFont(theme)).width;
    f.searchSymbol = {f.searchBox.minX() + searchInsetX, f.searchBox.minY() + insetY, symbolWidth, fieldHeight};
    const double fieldX = f.searchSymbol.maxX() + fieldSpacing;
    // The field runs to searchInsetX before the box's right edge. For a box ending at 380, an
    // inset of 10 and a field starting at 48, the width is 380 - 10 - 48 = 322.
    f.field = {fieldX, f.searchSymbol.minY(), f.searchBox.maxX() - searchInsetX - fieldX, fieldHeight};
    const double bodyTop = f.searchBox.maxY() + padding;
    double bodyBottom = size.height;
    // The column layout has no footer, since its buttons stand in the rail, so its body reaches
    // the bottom of the root.
    if (!usesColumns(theme)) {
        const double footerHeight = theme == TaskbarTheme::windowsXP ? xpFooterHeight : userFooterHeight;
        f.footer = Rect{0, size.height - footerHeight, size.width, footerHeight};
        bodyBottom = f.footer->minY();
    }
    f.body = {columnX, bodyTop, columnWidth, bodyBottom - bodyTop};
    return f;
}

namespace {

constexpr FontSpec startPillFont{11};
constexpr FontSpec startRailFont{15};
constexpr FontSpec startFooterNameFont{12};
constexpr FontSpec startXPNameFont{15, FontSpec::Weight::bold};
constexpr FontSpec startXPBarFont{12};

TextItem startText(Rect frame, std::string text, FontSpec font, Color color) {
    TextItem t;
    t.frame = frame;
    t.text = std::move(text);
    t.font = font;
    t.color = color;
    t.truncatesTail = true;
    return t;
}

}  // namespace

// Lays out the header over the list of all apps: the back pill at the left, the title at the
// right, the list 6 below. Sizes follow the translated texts, so a longer word for "Back" widens
// the pill.
AllAppsFrames allAppsFrames(const Rect& body, const Measure& measure) {
    AllAppsFrames f;
    const Size text = measure.text(tr("Back"), startPillFont);
    const Size chevron = measure.symbol("chevron.left", startPillFont);
    // 8 at each end and 3 between symbol and text: a chevron 7 wide and a text 25 wide give a pill
    // of 51.
    const Size pill{8 + chevron.width + 3 + text.width + 8, std::max(text.height, chevron.height) + 6};
    const Size title = measure.text(tr("All apps"), {13, FontSpec::Weight::semibold});
    const double height = std::max(pill.height, title.height);
    // The 56 is the 28 at the left and the same at the right. The taller of pill and title sets
    // the header's height, and the other is centred in it: beside a pill of 20, a title of 16
    // starts 2 lower.
    f.header = {body.minX() + 28, body.minY(), body.width() - 56, height};
    f.back = {f.header.minX(), f.header.minY() + (height - pill.height) / 2, pill.width, pill.height};
    f.title = {f.header.maxX() - title.width, f.header.minY() + (height - title.height) / 2, title.width, title.height};
    const double listTop = f.header.maxY() + 6;
    // The height stops at zero when the body is too short for the header and the gap.
    f.list = {body.minX(), listTop, body.width(), std::max(0.0, body.maxY() - listTop)};
    return f;
}

// Expects frames from allAppsFrames for the same body. The pill goes in first, so that the chevron
// and text lie over it.
Drawing allAppsHeaderDrawing(const AllAppsFrames& frames, const ThemeStyle& style, const Measure& measure) {
    Drawing d;
    d.size = rootSize(style.theme);
    ShapeItem pill;
    pill.frame = frames.back;
    pill.shape = ShapeKind::roundedRectangle;
    pill.cornerRadius = 4;
    pill.fill = Fill(style.hoverFill);
    d.items.push_back(pill);
    const Size chevron = measure.symbol("chevron.left", startPillFont);
    const Rect chevronFrame{frames.back.minX() + 8, frames.back.minY(), chevron.width, frames.back.height()};
    d.items.push_back(SymbolItem{centered(chevron, chevronFrame), "chevron.left", startPillFont, Fill(style.popupForeground)});
    // Undoes the sum that made the pill's width. In a pill of 51 with a chevron of 7, the text
    // starts at 18 and gets 51 - 8 - 15 - 3 = 25, its measured width, so it is not cut.
    d.items.push_back(startText({chevronFrame.maxX() + 3, frames.back.minY(), frames.back.maxX() - 8 - chevronFrame.maxX() - 3,
                                 frames.back.height()},
                                tr("Back"), startPillFont, style.popupForeground));
    d.items.push_back(startText(frames.title, tr("All apps"), {13, FontSpec::Weight::semibold}, style.popupForeground));
    return d;
}

// Chooses the buttons by the frames: a rail gives one at the top and a group at the bottom, a
// footer gives a row at its right, and with neither the result is empty. The order of the result
// matters to footerDrawing.
std::vector<ChromeButton> chromeButtons(const RootFrames& frames, TaskbarTheme theme, const std::string& userName,
                                        const Measure& measure) {
    using Action = ChromeButton::Action;
    std::vector<ChromeButton> buttons;
    const std::string settings = tr("Tamsel Settings");
    if (frames.rail) {
        const Rect& rail = *frames.rail;
        // The top button carries Action::none, so it has a frame, a symbol and texts but names no
        // action.
        buttons.push_back({Action::none, {rail.minX(), rail.minY(), railButtonSize.width, railButtonSize.height},
                           "line.3.horizontal", "", tr("Start"), tr("Start")});
        // The frames are left empty here and filled in by the loop below, from top to bottom.
        const ChromeButton bottom[] = {
            {Action::userAccounts, {}, "person.crop.circle", "", userName, userName},
            {Action::documents, {}, "doc", "", tr("Documents"), tr("Documents")},
            {Action::pictures, {}, "photo", "", tr("Pictures"), tr("Pictures")},
            {Action::settings, {}, "gearshape", "", settings, settings},
            {Action::power, {}, "power", "", "", tr("Power")},
        };
        // Counts the group's height up from 6 above the rail's end, so adding an entry moves the
        // whole group up. Five buttons 40 high in a rail of 600 start at 394 and end at 594.
        double y = rail.maxY() - 6 - railButtonSize.height * static_cast<double>(std::size(bottom));
        for (ChromeButton b : bottom) {
            b.frame = {rail.minX(), y, railButtonSize.width, railButtonSize.height};
            y += railButtonSize.height;
            buttons.push_back(std::move(b));
        }
        return buttons;
    }
    if (!frames.footer) return buttons;
    const Rect& footer = *frames.footer;
    if (theme == TaskbarTheme::windowsXP) {
        // From the right: Turn Off Computer, Log Off, the settings icon, 18 apart.
        const double rowTop = footer.minY() + 10, rowHeight = footer.height() - 20;
        double x = footer.maxX() - 16;
        // x is the right edge of the next button: it moves left by the button's width, then by the
        // gap. From 384, a button 100 wide spans 284 to 384 and the next one ends at 266.
        auto place = [&](Action action, const char* symbol, std::string title, std::string tip, std::string label) {
            double width = measure.symbol(symbol, startXPBarFont).width;
            // Measured before the title is moved into the button. An empty title adds no gap
            // either, leaving the width of the symbol alone.
            if (!title.empty()) width += 4 + measure.text(title, startXPBarFont).width;
            x -= width;
            buttons.push_back({action, {x, rowTop, width, rowHeight}, symbol, std::move(title), std::move(tip), std::move(label)});
            x -= 18;
        };
        place(Action::turnOff, "power", tr("Turn Off Computer"), "", tr("Turn Off Computer"));
        place(Action::logOff, "key.fill", tr("Log Off"), "", tr("Log Off"));
        place(Action::settings, "gearshape", "", settings, settings);
        return buttons;
    }
    // Two buttons 30 wide with 10 between them, ending 28 before the edge. In a footer from 0 to
    // 600, power spans 542 to 572 and settings 502 to 532.
    const double top = footer.minY() + 12;
    const Rect power{footer.maxX() - 28 - 30, top, 30, 30};
    // Settings goes in first although it is placed from power, because footerDrawing takes the
    // first button as the leftmost when it limits the user's name.
    buttons.push_back({Action::settings, {power.minX() - 10 - 30, top, 30, 30}, "gearshape", "", settings, settings});
    buttons.push_back({Action::power, power, "power", "", "", tr("Power")});
    return buttons;
}

// Draws the footer's background, the user's picture and name, and then the buttons, in that order
// so that each lies over what came before. On windowsXP the picture and name go into the header
// instead. With a rail there is no footer, and only the buttons are drawn.
Drawing footerDrawing(const RootFrames& frames, const ThemeStyle& style, const std::vector<ChromeButton>& buttons,
                      const std::string& userName, const Measure& measure) {
    Drawing d;
    d.size = rootSize(style.theme);
    const bool xp = style.theme == TaskbarTheme::windowsXP;
    // Stays the popup's colour for the rail and the windows11 footer; the dark footers of
    // windowsXP and windows7 change it to white, for buttons as well as text.
    Color foreground = style.popupForeground;
    if (frames.footer) {
        const Rect& footer = *frames.footer;
        if (xp) {
            d.items.push_back(startFilledRect(footer, Fill(xpHeaderGradient())));
            foreground = Color::white();
        } else if (style.theme == TaskbarTheme::windows7) {
            d.items.push_back(startFilledRect(
                footer, Fill(LinearGradient::vertical(Color::rgb(0.22, 0.35, 0.50), Color::rgb(0.10, 0.18, 0.28)))));
            foreground = Color::white();
        } else {
            d.items.push_back(startFilledRect(footer, Fill(style.dark ? Color::white(0.04) : Color::black(0.025))));
            d.items.push_back(startFilledRect({footer.minX(), footer.minY(), footer.width(), 1},
                                              Fill(style.dark ? Color::white(0.08) : Color::black(0.08))));
        }
        if (!xp) {
            // The picture is not a button: a circle with a figure, then the name.
            const Rect picture{footer.minX() + 28, footer.minY() + 12, 30, 30};
            ShapeItem circle;
            circle.frame = picture;
            circle.shape = ShapeKind::circle;
            const bool eleven = style.theme == TaskbarTheme::windows11;
            circle.fill = Fill(eleven ? Color::white(style.dark ? 0.14 : 1) : Color::white(0.2));
            d.items.push_back(circle);
            const FontSpec figure{14};
            d.items.push_back(SymbolItem{centered(measure.symbol("person.fill", figure), picture), "person.fill", figure,
                                         Fill(eleven ? Color::grey(0.56) : Color::white())});
            const double nameX = picture.maxX() + 10;
            // The name stops 10 before the first button, or 28 before the footer's edge without
            // buttons. With settings at 502 it ends at 492, and a longer name is cut at its tail.
            const double nameEnd = buttons.empty() ? footer.maxX() - 28 : buttons.front().frame.minX() - 10;
            d.items.push_back(startText({nameX, picture.minY(), std::max(0.0, nameEnd - nameX), picture.height()}, userName,
                                        startFooterNameFont, foreground));
        }
    }
    // These items lie over the header band, which chromeDrawing draws, so that drawing has to be
    // painted before this one.
    if (xp && frames.headerContent) {
        const Rect& header = *frames.headerContent;
        const Rect picture{header.minX(), header.minY(), 42, 42};
        ShapeItem card;
        card.frame = picture;
        card.shape = ShapeKind::roundedRectangle;
        card.cornerRadius = 4;
        card.fill = Fill(Color::white());
        card.stroke = Stroke{Color::white(0.9), 2};
        d.items.push_back(card);
        const FontSpec figure{22};
        d.items.push_back(SymbolItem{centered(measure.symbol("person.fill", figure), picture), "person.fill", figure,
                                     Fill(Color::rgb(0.36, 0.55, 0.85))});
        TextItem name = startText({picture.maxX() + 12, header.minY(), header.maxX() - picture.maxX() - 12, header.height()},
                                  userName, startXPNameFont, Color::white());
        name.shadow = Shadow{Color::black(0.35), 0, 1, 1};
        d.items.push_back(name);
    }
    for (const ChromeButton& b : buttons) {
        // On windowsXP this has to be the font chromeButtons measured with, since the buttons
        // there are only as wide as their symbol and title in that font.
        const FontSpec font = frames.rail ? startRailFont : xp ? startXPBarFont : FontSpec{15};
        const Size symbol = measure.symbol(b.symbol, font);
        if (b.title.empty()) {
            d.items.push_back(SymbolItem{centered(symbol, b.frame), b.symbol, font, Fill(foreground)});
            continue;
        }
        // With a title the symbol keeps to the left and is centred only in height. The title
        // follows 4 later: a symbol of 12 in a button of 76 leaves 60 for it.
        d.items.push_back(SymbolItem{centered(symbol, {b.frame.minX(), b.frame.minY(), symbol.width, b.frame.height()}),
                                     b.symbol, font, Fill(foreground)});
        d.items.push_back(startText({b.frame.minX() + symbol.width + 4, b.frame.minY(),
                                     b.frame.width() - symbol.width - 4, b.frame.height()},
                                    b.title, font, foreground));
    }
    return d;
}

std::string placeholder(TaskbarTheme theme) {
    return tr(theme == TaskbarTheme::windowsXP ? "Search" : "Search apps and files");
}

// Black suits the white box of every theme except windows11 in the dark, where the box is nearly
// transparent and no colour is named.
std::optional<Color> fieldTextColor(const ThemeStyle& style) {
    if (style.theme == TaskbarTheme::windows11 && style.dark) return std::nullopt;
    return Color::black();
}

// Used for both the header band and the footer, so the two match. The second stop at 0.15 puts the
// quickest change of colour in the top 15 percent.
LinearGradient xpHeaderGradient() {
    return {{{Color::rgb(0.33, 0.55, 0.95), 0}, {Color::rgb(0.16, 0.38, 0.87), 0.15}, {Color::rgb(0.12, 0.31, 0.79), 1}},
            UnitPoint::top(),
            UnitPoint::bottom()};
}

// Draws the backgrounds first, then the search box, then its symbol, since later items cover
// earlier ones. The user's picture and the buttons are left to footerDrawing.
Drawing chromeDrawing(const RootFrames& frames, const ThemeStyle& style, const Measure& measure) {
    Drawing d;
    d.size = rootSize(style.theme);
    if (frames.headerBand) d.items.push_back(startFilledRect(*frames.headerBand, Fill(xpHeaderGradient())));
    if (frames.rail) d.items.push_back(startFilledRect(*frames.rail, Fill(Color::black(0.12))));
    if (frames.divider) d.items.push_back(startFilledRect(*frames.divider, Fill(style.foreground.withOpacity(0.10))));
    d.items.push_back(startBoxShape(frames.searchBox, style));
    const FontSpec font = startSymbolFont(style.theme);
    const Color symbolColor = style.theme == TaskbarTheme::windows11 ? style.accent : Color::black(0.55);
    d.items.push_back(SymbolItem{centered(measure.symbol("magnifyingglass", font), frames.searchSymbol),
                                 "magnifyingglass", font, Fill(symbolColor)});
    return d;
}

}  // namespace tamsel::StartMenuLayout
