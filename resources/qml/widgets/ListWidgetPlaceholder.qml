// SPDX-License-Identifier: GPL-3.0-or-later

// A list widget until its own views exist: the list's title, the header date and the items'
// titles in the theme's colours; the empty state while the caches are not there.
import QtQuick

Rectangle {
    id: root
    property var entry: ({})
    color: entry.backgroundColor || "white"
    radius: 14

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 4

        Text {
            objectName: "title"
            width: parent.width
            text: entry.title || ""
            color: entry.textColor || "black"
            font.family: entry.fontFamily || ""
            font.pointSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            objectName: "headerDate"
            width: parent.width
            text: entry.headerDate || ""
            color: entry.subTextColor || "gray"
            font.family: entry.fontFamily || ""
            font.pointSize: 10
        }
        Repeater {
            model: entry.items || []
            delegate: Text {
                width: parent ? parent.width : 0
                text: modelData.title
                color: modelData.titleColor
                font.family: entry.fontFamily || ""
                font.pointSize: 11
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "emptyState"
            visible: !!entry.emptyText
            width: parent.width
            wrapMode: Text.WordWrap
            text: entry.emptyText || ""
            color: entry.subTextColor || "gray"
            font.pointSize: 11
        }
    }
}
