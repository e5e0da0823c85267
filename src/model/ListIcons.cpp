// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListIcons.h"

#include <QHash>

#include <array>
#include <iterator>

namespace jv {

namespace {

// Turns a list's icon number into an image name, and an image name into the name of a theme icon.
// Three constant tables hold the image names, indexed by the number less the start of its range; a
// fourth pairs image names with theme names and becomes a hash on first use. A number is taken
// through both steps in turn, each with a fallback of its own, so any number ends at some theme
// name. In the first three tables the position of a row is its number: inserting or removing one
// in the middle changes the image of every later number in that table.
const QString kBasic = QStringLiteral("ListIconBasic");

// One row of the basic set, with a name for each mode of listIconImageName. Rows 0, 1, 19 and 20
// hold the same name twice, so the mode makes no difference there. Rows 2, 3 and 4 have three
// asset names but one symbol name, "exclamationmark.circle.fill", so these numbers can be told
// apart by asset name only. A row owns nothing: both pointers refer to string literals, which last
// as long as the program.
struct BasicIcon
{
    // Given out when `symbols` is false. Apart from "CheckOn", "ListIconBasic", "ListIconAll" and
    // "ListIconAll2", these names have no row in kThemeIcons, so looking one up there gives the
    // fallback: "ListIconHigh" leads to "view-list-details", while the symbol of the same row
    // leads to "emblem-important".
    const char *asset;
    // Given out when `symbols` is true, and the name by which a number finds its theme icon. It
    // has to be spelled exactly as in kThemeIcons; a difference still compiles and shows up only
    // as the fallback icon.
    const char *symbol;
};

// Numbers 0-20.
constexpr std::array<BasicIcon, 21> kBasicIcons = {{
    {"CheckOn", "CheckOn"},
    {"ListIconBasic", "ListIconBasic"},
    {"ListIconHigh", "exclamationmark.circle.fill"},
    {"ListIconMid", "exclamationmark.circle.fill"},
    {"ListIconLow", "exclamationmark.circle.fill"},
    {"ListIconWave", "bolt.horizontal.circle.fill"},
    {"ListIconSharp", "number.circle.fill"},
    {"ListIconRepeat", "arrow.clockwise.circle.fill"},
    {"ListIconPlus", "plus.circle.fill"},
    {"ListIconPlace", "mappin.circle.fill"},
    {"ListIconList", "line.horizontal.3.circle.fill"},
    {"ListIconClock", "staroflife.circle.fill"},
    {"ListIconAnd", "arrowtriangle.right.circle.fill"},
    {"ListIcon7", "7.circle.fill"},
    {"ListIconAlarm", "speaker.wave.2.circle.fill"},
    {"ListIconNotes", "doc.circle.fill"},
    {"ListIconUrl", "link.circle.fill"},
    {"ListIcon1", "smallcircle.fill.circle.fill"},
    {"ListIcon2", "00.circle.fill"},
    {"ListIconAll", "ListIconAll"},
    {"ListIconAll2", "ListIconAll2"},
}};

// Numbers 100-169.
constexpr std::array<const char *, 70> kCircleSymbols = {"checkmark.circle.fill",
                                                         "folder.circle.fill",
                                                         "pencil.circle.fill",
                                                         "paperplane.circle.fill",
                                                         "tray.circle.fill",
                                                         "archivebox.circle.fill",
                                                         "xmark.bin.circle.fill",
                                                         "doc.circle.fill",
                                                         "calendar.circle.fill",
                                                         "book.circle.fill",
                                                         "bookmark.circle.fill",
                                                         "paperclip.circle.fill",
                                                         "link.circle.fill",
                                                         "person.circle.fill",
                                                         "person.2.circle.fill",
                                                         "command.circle.fill",
                                                         "moon.circle.fill",
                                                         "speaker.wave.2.circle.fill",
                                                         "magnifyingglass.circle.fill",
                                                         "mic.circle.fill",
                                                         "largecircle.fill.circle",
                                                         "heart.circle.fill",
                                                         "star.circle.fill",
                                                         "flag.circle.fill",
                                                         "location.circle.fill",
                                                         "bell.circle.fill",
                                                         "tag.circle.fill",
                                                         "bolt.circle.fill",
                                                         "eye.circle.fill",
                                                         "camera.circle.fill",
                                                         "phone.circle.fill",
                                                         "envelope.circle.fill",
                                                         "ellipsis.circle.fill",
                                                         "bag.circle.fill",
                                                         "creditcard.circle.fill",
                                                         "house.circle.fill",
                                                         "building.2.crop.circle.fill",
                                                         "lock.circle.fill",
                                                         "pin.circle.fill",
                                                         "mappin.circle.fill",
                                                         "tv.circle.fill",
                                                         "car.circle.fill",
                                                         "bicycle.circle.fill",
                                                         "cross.circle.fill",
                                                         "ant.circle.fill",
                                                         "viewfinder.circle.fill",
                                                         "circle.circle.fill",
                                                         "square.circle.fill",
                                                         "triangle.circle.fill",
                                                         "figure.walk.circle.fill",
                                                         "staroflife.circle.fill",
                                                         "headphones.circle.fill",
                                                         "gift.circle.fill",
                                                         "airplane.circle.fill",
                                                         "line.horizontal.3.circle.fill",
                                                         "trash.circle.fill",
                                                         "info.circle.fill",
                                                         "at.circle.fill",
                                                         "questionmark.circle.fill",
                                                         "exclamationmark.circle.fill",
                                                         "plus.circle.fill",
                                                         "minus.circle.fill",
                                                         "number.circle.fill",
                                                         "arrow.right.circle.fill",
                                                         "arrow.clockwise.circle.fill",
                                                         "arrow.triangle.2.circlepath.circle.fill",
                                                         "arrowtriangle.right.circle.fill",
                                                         "asterisk.circle.fill",
                                                         "dollarsign.circle.fill",
                                                         "bitcoinsign.circle.fill"};

// Numbers 200-426.
constexpr std::array<const char *, 227> kPlainSymbols = {
    // 200
    "plus.circle", "plus.square", "plus.diamond", "plus.bubble", "plus.square.on.square",
    "doc.badge.plus", "link.badge.plus", "externaldrive.badge.plus", "plus.rectangle.on.folder",
    "bag.badge.plus",
    // 210
    "cart.badge.plus", "gauge.badge.plus", "rectangle.badge.plus", "note.text.badge.plus",
    "plus.viewfinder", "pencil", "scribble", "scribble.variable", "highlighter", "lasso",
    // 220
    "trash", "folder", "tray.and.arrow.down", "paperplane", "tray", "tray.2", "tray.full",
    "archivebox", "doc", "doc.text",
    // 230
    "doc.zipper", "doc.on.doc", "doc.on.clipboard", "arrow.up.doc.on.clipboard", "doc.richtext",
    "doc.plaintext", "doc.append", "note.text", "calendar", "book",
    // 240
    "book.closed", "bookmark", "bookmark.fill", "bookmark.circle", "rosette", "ticket", "paperclip",
    "command", "option", "alt",
    // 250
    "delete.left", "shift", "capslock", "escape", "restart", "sleep", "wake", "power", "globe",
    "sun.min",
    // 260
    "sun.max", "sun.max.fill", "moon", "moon.fill", "zzz", "moon.zzz", "sparkle", "sparkles",
    "moon.stars", "snow",
    // 270
    "umbrella", "flame.fill", "cursorarrow", "checkmark.seal", "exclamationmark.triangle", "drop",
    "shuffle", "repeat", "infinity", "megaphone",
    // 280
    "music.note", "music.mic", "loupe", "mic", "suit.heart.fill", "suit.club.fill",
    "suit.spade.fill", "suit.diamond.fill", "star.fill", "heart.circle",
    // 290
    "heart.circle.fill", "star.circle", "star.circle.fill", "star.square", "star.square.fill",
    "flag", "location", "bell", "tag", "eye",
    // 300
    "mustache", "camera.fill", "phone", "envelope", "gearshape", "scissors", "ellipsis",
    "ellipsis.circle", "bag", "cart",
    // 310
    "giftcard", "paintbrush.pointed", "bandage", "hammer", "wrench.and.screwdriver", "printer",
    "house", "building", "building.2", "lock.fill",
    // 320
    "key", "pin.fill", "car", "bus", "tram", "bicycle", "bed.double", "pills", "cross", "hare",
    // 330
    "tortoise", "ant", "ladybug", "leaf", "face.smiling", "crown", "photo.on.rectangle",
    "rectangle.stack", "cube", "scope",
    // 340
    "clock", "alarm", "stopwatch", "timer", "gamecontroller", "figure.walk", "figure.wave",
    "hand.raised", "hand.thumbsup", "hand.point.up.left",
    // 350
    "hand.wave", "cylinder.split.1x2", "chart.pie", "chart.bar.xaxis", "burst", "waveform", "atom",
    "headphones", "gift", "airplane",
    // 360
    "hourglass", "lightbulb", "eyeglasses", "list.bullet", "list.number", "list.star",
    "questionmark.square", "exclamationmark.square", "1.circle", "2.circle",
    // 370
    "3.circle", "4.circle", "5.circle", "6.circle", "7.circle", "8.circle", "9.circle", "10.circle",
    "15.circle", "20.circle",
    // 380
    "30.circle", "magnifyingglass", "graduationcap", "banknote", "paragraphsign", "camera.aperture",
    "camera.filters", "minus.plus.batteryblock.fill", "battery.100.bolt", "lifepreserver",
    // 390
    "sdcard", "esim", "paintpalette", "slider.vertical.3", "cube.transparent", "mosaic",
    "checkerboard.rectangle", "comb", "building.columns", "signpost.left",
    // 400
    "puzzlepiece", "case", "scroll", "pianokeys", "gyroscope", "mouth", "target", "burn",
    "studentdesk", "helm",
    // 410
    "photo", "film", "sportscourt", "map", "signature", "dot.square", "smallcircle.fill.circle",
    "memories", "repeat", "arrow.clockwise",
    // 420
    "dot.radiowaves.right", "antenna.radiowaves.left.and.right", "qrcode", "barcode", "viewfinder",
    "shield", "ear"};

// One pair of the table below. Theme names repeat, as "car", "bus", "tram" and "bicycle" all lead
// to "car", so a theme name can't be traced back to one image name. An image name used by several
// numbers needs just one row: "repeat" stands at 277 and at 418, and both find the same pair. A
// symbol added to one of the numbered tables needs a row here too, or its number shows the
// fallback.
struct ThemeIcon
{
    // Key of the hash, compared exactly, with case and dots: "bookmark", "bookmark.fill" and
    // "bookmark.circle" are three separate keys, though all three lead to "bookmarks".
    const char *imageName;
    // Handed on as it stands; nothing in the lookup tests that the theme has an icon of this name,
    // so a misspelled one gets past both the compiler and the fallback, which steps in only for a
    // missing key.
    const char *themeName;
};

// Image name -> breeze icon: the closest icon of the theme in meaning.
constexpr ThemeIcon kThemeIcons[] = {
    // assets
    {"CheckOn", "task-complete"},
    {"ListIconBasic", "view-list-details"},
    {"ListIconAll", "view-pim-tasks"},
    {"ListIconAll2", "view-calendar-tasks"},
    // basic set
    {"bolt.horizontal.circle.fill", "flash"},
    {"7.circle.fill", "view-calendar-week"},
    {"smallcircle.fill.circle.fill", "draw-circle"},
    {"00.circle.fill", "chronometer"},
    // filled symbols in a circle
    {"checkmark.circle.fill", "task-complete"},
    {"folder.circle.fill", "folder"},
    {"pencil.circle.fill", "document-edit"},
    {"paperplane.circle.fill", "document-send"},
    {"tray.circle.fill", "mail-folder-inbox"},
    {"archivebox.circle.fill", "package-x-generic"},
    {"xmark.bin.circle.fill", "edit-delete"},
    {"doc.circle.fill", "text-x-generic"},
    {"calendar.circle.fill", "office-calendar"},
    {"book.circle.fill", "help-contents"},
    {"bookmark.circle.fill", "bookmarks"},
    {"paperclip.circle.fill", "mail-attachment"},
    {"link.circle.fill", "link"},
    {"person.circle.fill", "user"},
    {"person.2.circle.fill", "system-users"},
    {"command.circle.fill", "input-keyboard"},
    {"moon.circle.fill", "weather-clear-night"},
    {"speaker.wave.2.circle.fill", "audio-volume-high"},
    {"magnifyingglass.circle.fill", "edit-find"},
    {"mic.circle.fill", "audio-input-microphone"},
    {"largecircle.fill.circle", "draw-circle"},
    {"heart.circle.fill", "love"},
    {"star.circle.fill", "rating"},
    {"flag.circle.fill", "flag"},
    {"location.circle.fill", "find-location"},
    {"bell.circle.fill", "notifications"},
    {"tag.circle.fill", "tag"},
    {"bolt.circle.fill", "flash"},
    {"eye.circle.fill", "view-visible"},
    {"camera.circle.fill", "camera-photo"},
    {"phone.circle.fill", "phone"},
    {"envelope.circle.fill", "mail-message"},
    {"ellipsis.circle.fill", "overflow-menu"},
    {"bag.circle.fill", "amarok_cart_view"},
    {"creditcard.circle.fill", "view-financial-account-credit-card"},
    {"house.circle.fill", "go-home"},
    {"building.2.crop.circle.fill", "view-bank"},
    {"lock.circle.fill", "object-locked"},
    {"pin.circle.fill", "window-pin"},
    {"mappin.circle.fill", "mark-location"},
    {"tv.circle.fill", "video-television"},
    {"car.circle.fill", "car"},
    {"bicycle.circle.fill", "car"},
    {"cross.circle.fill", "list-add"},
    {"ant.circle.fill", "tools-report-bug"},
    {"viewfinder.circle.fill", "zoom-select"},
    {"circle.circle.fill", "draw-circle"},
    {"square.circle.fill", "draw-rectangle"},
    {"triangle.circle.fill", "draw-triangle"},
    {"figure.walk.circle.fill", "preferences-desktop-accessibility"},
    {"staroflife.circle.fill", "star-shape"},
    {"headphones.circle.fill", "audio-headphones"},
    {"gift.circle.fill", "view-calendar-special-occasion"},
    {"airplane.circle.fill", "network-flightmode-on"},
    {"line.horizontal.3.circle.fill", "application-menu"},
    {"trash.circle.fill", "user-trash"},
    {"info.circle.fill", "dialog-information"},
    {"at.circle.fill", "mail-message"},
    {"questionmark.circle.fill", "dialog-question"},
    {"exclamationmark.circle.fill", "emblem-important"},
    {"plus.circle.fill", "list-add"},
    {"minus.circle.fill", "list-remove"},
    {"number.circle.fill", "format-list-ordered"},
    {"arrow.right.circle.fill", "go-next"},
    {"arrow.clockwise.circle.fill", "view-refresh"},
    {"arrow.triangle.2.circlepath.circle.fill", "state-sync"},
    {"arrowtriangle.right.circle.fill", "media-playback-start"},
    {"asterisk.circle.fill", "draw-star"},
    {"dollarsign.circle.fill", "help-donate-usd"},
    {"bitcoinsign.circle.fill", "bitcoin128"},
    // plain symbols
    {"plus.circle", "list-add"},
    {"plus.square", "list-add"},
    {"plus.diamond", "list-add"},
    {"plus.bubble", "edit-comment"},
    {"plus.square.on.square", "edit-duplicate"},
    {"doc.badge.plus", "document-new"},
    {"link.badge.plus", "insert-link"},
    {"externaldrive.badge.plus", "drive-harddisk"},
    {"plus.rectangle.on.folder", "folder-new"},
    {"bag.badge.plus", "amarok_cart_add"},
    {"cart.badge.plus", "amarok_cart_add"},
    {"gauge.badge.plus", "speedometer"},
    {"rectangle.badge.plus", "window-new"},
    {"note.text.badge.plus", "view-pim-notes"},
    {"plus.viewfinder", "zoom-select"},
    {"pencil", "document-edit"},
    {"scribble", "draw-freehand"},
    {"scribble.variable", "draw-brush"},
    {"highlighter", "draw-highlight"},
    {"lasso", "edit-select-lasso"},
    {"trash", "user-trash"},
    {"folder", "folder"},
    {"tray.and.arrow.down", "folder-download"},
    {"paperplane", "document-send"},
    {"tray", "mail-folder-inbox"},
    {"tray.2", "mail-folder-outbox"},
    {"tray.full", "mail-folder-inbox"},
    {"archivebox", "package-x-generic"},
    {"doc", "text-x-generic"},
    {"doc.text", "text-plain"},
    {"doc.zipper", "application-zip"},
    {"doc.on.doc", "edit-copy"},
    {"doc.on.clipboard", "edit-paste"},
    {"arrow.up.doc.on.clipboard", "edit-paste"},
    {"doc.richtext", "text-enriched"},
    {"doc.plaintext", "text-plain"},
    {"doc.append", "document-new"},
    {"note.text", "view-pim-notes"},
    {"calendar", "office-calendar"},
    {"book", "help-contents"},
    {"book.closed", "help-contents"},
    {"bookmark", "bookmarks"},
    {"bookmark.fill", "bookmarks"},
    {"bookmark.circle", "bookmarks"},
    {"rosette", "games-achievements"},
    {"ticket", "tag"},
    {"paperclip", "mail-attachment"},
    {"command", "input-keyboard"},
    {"option", "input-keyboard"},
    {"alt", "input-keyboard"},
    {"delete.left", "edit-clear"},
    {"shift", "arrow-up"},
    {"capslock", "keyboard-caps-locked"},
    {"escape", "dialog-cancel"},
    {"restart", "system-reboot"},
    {"sleep", "system-suspend"},
    {"wake", "weather-clear"},
    {"power", "system-shutdown"},
    {"globe", "globe"},
    {"sun.min", "weather-clear"},
    {"sun.max", "weather-clear"},
    {"sun.max.fill", "weather-clear"},
    {"moon", "weather-clear-night"},
    {"moon.fill", "weather-clear-night"},
    {"zzz", "face-sleeping"},
    {"moon.zzz", "system-suspend"},
    {"sparkle", "draw-star"},
    {"sparkles", "draw-star"},
    {"moon.stars", "weather-clear-night"},
    {"snow", "weather-snow"},
    {"umbrella", "weather-showers"},
    {"flame.fill", "temperature-warm"},
    {"cursorarrow", "cursor-arrow"},
    {"checkmark.seal", "emblem-checked"},
    {"exclamationmark.triangle", "dialog-warning"},
    {"drop", "raindrop"},
    {"shuffle", "media-playlist-shuffle"},
    {"repeat", "media-playlist-repeat"},
    {"infinity", "media-repeat-all"},
    {"megaphone", "audio-volume-high"},
    {"music.note", "music-note-16th"},
    {"music.mic", "audio-input-microphone"},
    {"loupe", "zoom-in"},
    {"mic", "audio-input-microphone"},
    {"suit.heart.fill", "love"},
    {"suit.club.fill", "applications-games"},
    {"suit.spade.fill", "applications-games"},
    {"suit.diamond.fill", "applications-games"},
    {"star.fill", "rating"},
    {"heart.circle", "love"},
    {"heart.circle.fill", "love"},
    {"star.circle", "rating"},
    {"star.circle.fill", "rating"},
    {"star.square", "rating"},
    {"star.square.fill", "rating"},
    {"flag", "flag"},
    {"location", "find-location"},
    {"bell", "notifications"},
    {"tag", "tag"},
    {"eye", "view-visible"},
    {"mustache", "face-smile"},
    {"camera.fill", "camera-photo"},
    {"phone", "phone"},
    {"envelope", "mail-message"},
    {"gearshape", "configure"},
    {"scissors", "edit-cut"},
    {"ellipsis", "overflow-menu"},
    {"ellipsis.circle", "overflow-menu"},
    {"bag", "amarok_cart_view"},
    {"cart", "amarok_cart_view"},
    {"giftcard", "view-calendar-special-occasion"},
    {"paintbrush.pointed", "draw-brush"},
    {"bandage", "list-add"},
    {"hammer", "tools"},
    {"wrench.and.screwdriver", "tools"},
    {"printer", "printer"},
    {"house", "go-home"},
    {"building", "view-bank"},
    {"building.2", "view-bank"},
    {"lock.fill", "object-locked"},
    {"key", "dialog-password"},
    {"pin.fill", "window-pin"},
    {"car", "car"},
    {"bus", "car"},
    {"tram", "car"},
    {"bicycle", "car"},
    {"bed.double", "face-sleeping"},
    {"pills", "draw-ellipse"},
    {"cross", "list-add"},
    {"hare", "media-seek-forward"},
    {"tortoise", "kt-speed-limits"},
    {"ant", "tools-report-bug"},
    {"ladybug", "tools-report-bug"},
    {"leaf", "flower-shape"},
    {"face.smiling", "face-smile"},
    {"crown", "games-highscores"},
    {"photo.on.rectangle", "photo"},
    {"rectangle.stack", "edit-duplicate"},
    {"cube", "package-x-generic"},
    {"scope", "crosshairs"},
    {"clock", "clock"},
    {"alarm", "kalarm"},
    {"stopwatch", "chronometer"},
    {"timer", "chronometer-start"},
    {"gamecontroller", "input-gaming"},
    {"figure.walk", "preferences-desktop-accessibility"},
    {"figure.wave", "im-user"},
    {"hand.raised", "hand"},
    {"hand.thumbsup", "hand"},
    {"hand.point.up.left", "hand"},
    {"hand.wave", "hand"},
    {"cylinder.split.1x2", "server-database"},
    {"chart.pie", "office-chart-pie"},
    {"chart.bar.xaxis", "office-chart-bar"},
    {"burst", "star-shape"},
    {"waveform", "view-media-equalizer"},
    {"atom", "atom"},
    {"headphones", "audio-headphones"},
    {"gift", "view-calendar-special-occasion"},
    {"airplane", "network-flightmode-on"},
    {"hourglass", "view-calendar-time-spent"},
    {"lightbulb", "help-hint"},
    {"eyeglasses", "face-glasses"},
    {"list.bullet", "format-list-unordered"},
    {"list.number", "format-list-ordered"},
    {"list.star", "view-media-favorite"},
    {"questionmark.square", "dialog-question"},
    {"exclamationmark.square", "dialog-warning"},
    {"1.circle", "format-list-ordered"},
    {"2.circle", "format-list-ordered"},
    {"3.circle", "format-list-ordered"},
    {"4.circle", "format-list-ordered"},
    {"5.circle", "format-list-ordered"},
    {"6.circle", "format-list-ordered"},
    {"7.circle", "view-calendar-week"},
    {"8.circle", "format-list-ordered"},
    {"9.circle", "format-list-ordered"},
    {"10.circle", "format-list-ordered"},
    {"15.circle", "format-list-ordered"},
    {"20.circle", "format-list-ordered"},
    {"30.circle", "view-calendar-month"},
    {"magnifyingglass", "edit-find"},
    {"graduationcap", "applications-education"},
    {"banknote", "view-financial-account-cash"},
    {"paragraphsign", "format-justify-left"},
    {"camera.aperture", "camera-photo"},
    {"camera.filters", "view-filter"},
    {"minus.plus.batteryblock.fill", "battery-full"},
    {"battery.100.bolt", "battery-full-charging"},
    {"lifepreserver", "help-about"},
    {"sdcard", "media-flash-sd-mmc"},
    {"esim", "auth-sim"},
    {"paintpalette", "preferences-desktop-color"},
    {"slider.vertical.3", "view-media-equalizer"},
    {"cube.transparent", "package-x-generic"},
    {"mosaic", "view-list-icons"},
    {"checkerboard.rectangle", "paint-pattern"},
    {"comb", "preferences-desktop-theme"},
    {"building.columns", "view-bank"},
    {"signpost.left", "go-previous"},
    {"puzzlepiece", "preferences-plugin"},
    {"case", "folder-documents"},
    {"scroll", "view-pim-journal"},
    {"pianokeys", "audio-midi"},
    {"gyroscope", "transform-rotate"},
    {"mouth", "kmouth"},
    {"target", "crosshairs"},
    {"burn", "temperature-warm"},
    {"studentdesk", "applications-education"},
    {"helm", "compass"},
    {"photo", "photo"},
    {"film", "video-x-generic"},
    {"sportscourt", "games-config-board"},
    {"map", "map-flat"},
    {"signature", "document-edit-sign"},
    {"dot.square", "draw-rectangle"},
    {"smallcircle.fill.circle", "draw-circle"},
    {"memories", "view-media-recent"},
    {"arrow.clockwise", "view-refresh"},
    {"dot.radiowaves.right", "network-wireless"},
    {"antenna.radiowaves.left.and.right", "network-wireless-hotspot"},
    {"qrcode", "view-barcode-qr"},
    {"barcode", "view-barcode"},
    {"viewfinder", "zoom-select"},
    {"shield", "security-high"},
    {"ear", "audio-headphones"},
};

// The hash form of kThemeIcons, shared by the lookup by name and by the list of mapped names, so
// the two can't disagree about which names are known. The reference points to a single object that
// lives until the program ends; callers may keep it but can't change it.
const QHash<QString, QString> &themeIcons()
{
    // A static local is initialised once, on the first call, and other threads that arrive
    // meanwhile wait until it is complete. Filling it inside a lambda that is called on the spot
    // allows the loop below and still leaves the finished map const, so later reads need no lock.
    // kThemeIcons is constexpr and so is ready even if the first call comes before main.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> result;
        // insert() replaces the value of a key that is already there, so for an image name with
        // two rows the later one counts. "heart.circle.fill" and "star.circle.fill" are such
        // names, listed with the circled and again with the plain symbols. Both of their rows
        // agree today; a change to the first row alone would have no effect.
        for (const ThemeIcon &icon : kThemeIcons)
            result.insert(QString::fromLatin1(icon.imageName), QString::fromLatin1(icon.themeName));
        return result;
    }();
    return map;
}

} // namespace

// Finds the table whose range holds the number and reads the row at the number less the start of
// that range. With `symbols`, 123 is row 23 of the circled symbols, "flag.circle.fill", and 221 is
// row 21 of the plain ones, "folder". Numbers between or outside the ranges (negative ones, 21 to
// 99, 170 to 199, 427 and up) are no error and give the basic name. The result is never empty as
// long as each table has as many names as its declared size.
QString listIconImageName(int icon, bool symbols)
{
    // The basic set comes first because it is the one range that answers in both modes. The test
    // for 0 keeps negative numbers from reaching the index. The size is cast to int so that the
    // comparison stays signed; compared as unsigned, -1 would turn into a huge number. Taking the
    // bound from the table lets the range follow its size: with 21 rows, 20 is the last number
    // accepted and 21 falls through.
    if (icon >= 0 && icon < static_cast<int>(kBasicIcons.size())) {
        // The conversion to size_t can't wrap, as the number is known to be 0 to 20 here. The
        // reference avoids copying the row.
        const BasicIcon &basic = kBasicIcons[static_cast<size_t>(icon)];
        // fromLatin1 makes a QString with its own copy of the characters, so the result doesn't
        // depend on the table. For number 5 this gives "bolt.horizontal.circle.fill" with
        // `symbols` and "ListIconWave" without.
        return QString::fromLatin1(symbols ? basic.symbol : basic.asset);
    }
    // Beyond the basic set there are symbol names only. This return has to stand before the two
    // ranges below: without it a caller asking for assets would be given a symbol name, for
    // instance "flag.circle.fill" for 123 instead of "ListIconBasic".
    if (!symbols)
        return kBasic;
    // Numbers 100 to 169: 100 is row 0, "checkmark.circle.fill", and 169 is row 69,
    // "bitcoinsign.circle.fill". The upper bound is exclusive, so 170 goes on to the next test,
    // fails that as well and ends at the basic name.
    if (icon >= 100 && icon < 100 + static_cast<int>(kCircleSymbols.size()))
        return QString::fromLatin1(kCircleSymbols[static_cast<size_t>(icon - 100)]);
    // Numbers 200 to 426, where 426 is row 226, "ear". The table may grow at its end without a
    // change here, since the bound comes from its size. The circled table has room for 30 more
    // rows, up to 199, before its range would meet this one; the test above would then win for the
    // numbers they share.
    if (icon >= 200 && icon < 200 + static_cast<int>(kPlainSymbols.size()))
        return QString::fromLatin1(kPlainSymbols[static_cast<size_t>(icon - 200)]);
    // Reached by a number in none of the ranges, in symbol mode. This name has a row in
    // kThemeIcons, so a number nobody knows still resolves to a theme icon by an ordinary lookup.
    return kBasic;
}

// Looks the name up in the hash. It accepts any text: an empty name, one in different case such as
// "Flag", or an asset name without a row all give the fallback. A caller can't tell from the
// result whether the name was found, because "ListIconBasic" is mapped to the very same theme name
// as the fallback; listIconMappedImageNames tells the two cases apart.
QString listIconThemeName(const QString &imageName)
{
    // value() with a default leaves the shared hash as it is when the key is missing. The default
    // is built on each call, found or not, which costs one short string.
    return themeIcons().value(imageName, QString::fromLatin1(kListIconFallback));
}

// Joins the two steps for a caller that has only the number: 221 gives "folder" and then the theme
// icon "folder", 425 gives "shield" and then "security-high". An unknown number such as 50 passes
// through "ListIconBasic" to "view-list-details". Different numbers can end at the same icon, as
// 2, 3 and 4 do at "emblem-important".
QString listIconThemeName(int icon)
{
    // Symbol mode is needed here: in asset mode every number above 20 would become
    // "ListIconBasic", and 17 of the 21 basic names would find no row, so nearly all lists would
    // show the fallback. The QString argument selects the overload by name, so this is no
    // recursion.
    return listIconThemeName(listIconImageName(icon, true));
}

// Gives the keys of the hash, so a name with two rows in the table is listed once. Names that only
// reach the fallback, such as "ListIconHigh", are not among them.
QStringList listIconMappedImageNames()
{
    // QHash keeps no order, so the names come in an arbitrary sequence that may differ between
    // runs; sort the list where the order matters. The list is a new one that the caller may
    // change freely.
    return themeIcons().keys();
}

} // namespace jv
