// SPDX-License-Identifier: GPL-3.0-or-later

// The extra-large board widget. Everything shown comes laid out from BoardWidgetView (C++):
// `columns` holds each column's header texts, whether its outline shows, its row width and
// its fitted rows (drawn by the list widgets' rows, ListWidget.qml), `footer` the line below.
// A click outside a row and the footer's controls opens the list.
import QtQuick

Rectangle {
    id: root
    property var layout: ({})
    readonly property real pad: layout.padding || 12
    readonly property string fontFamily: layout.fontFamily || ""
    readonly property color textColor: layout.textColor || "black"
    readonly property color subTextColor: layout.subTextColor || "gray"
    signal openUrl(string url)
    signal completeTask(string identifier)
    signal refresh()

    color: layout.backgroundColor || "white"
    radius: 14

    function hex(c) { return String(c).replace("#", "") }
    function icon(name, c) { return "image://widgeticon/" + name + "/" + hex(c) }

    MouseArea {
        objectName: "widgetLink"
        anchors.fill: parent
        onClicked: if (root.layout.link) root.openUrl(root.layout.link)
    }

    Text {
        textFormat: Text.PlainText
        visible: root.layout.layout === "empty"
        x: root.pad; y: root.pad
        width: root.width - 2 * root.pad
        wrapMode: Text.WordWrap
        text: root.layout.emptyText || ""
        color: root.subTextColor
        font.pixelSize: 12
    }

    Row {
        id: board
        visible: root.layout.layout === "board"
        x: root.pad
        y: root.pad + 4
        spacing: 1
        Repeater {
            model: root.layout.columns || []
            Column {
                id: boardColumn
                property var column: modelData
                objectName: "boardColumn"
                width: root.layout.columnWidth || 0
                height: root.layout.columnHeight || 0
                spacing: 6
                Item {
                    width: parent.width
                    height: 18
                    Row {
                        x: 12
                        width: parent.width - 24 - count.implicitWidth - 4
                        spacing: 6
                        clip: true
                        Text {
                            objectName: "boardTitle"
                            textFormat: Text.PlainText
                            text: boardColumn.column.title || ""
                            color: root.textColor
                            maximumLineCount: 1
                            font.family: root.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: boardColumn.column.subtitle || ""
                            color: root.subTextColor
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 7
                            font.family: root.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                        }
                    }
                    Text {
                        id: count
                        objectName: "boardCount"
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        text: boardColumn.column.count || ""
                        color: root.subTextColor
                        font.family: root.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                    }
                }
                Item {
                    width: parent.width
                    height: root.layout.rowsHeight || 0
                    Rectangle {
                        x: 4
                        width: parent.width - 8
                        height: parent.height
                        radius: 12
                        color: "transparent"
                        border.width: boardColumn.column.outline ? 1.5 : 0
                        border.color: root.layout.outlineColor || "#f2f2f2"
                    }
                    // The rows, drawn by the list widgets' own row view.
                    ListWidget {
                        x: (parent.width - width) / 2
                        y: 2
                        width: boardColumn.column.width || 0
                        height: parent.height - 12 + 24
                        layout: ({
                            size: "large",
                            layout: "oneColumn",
                            padding: 0.01,
                            backgroundColor: "transparent",
                            textColor: root.layout.textColor,
                            subTextColor: root.layout.subTextColor,
                            fontFamily: root.layout.fontFamily,
                            refreshing: root.layout.refreshing,
                            link: root.layout.link,
                            columns: [{ width: boardColumn.column.width || 0,
                                        rows: boardColumn.column.rows || [] }]
                        })
                        onOpenUrl: (url) => root.openUrl(url)
                        onCompleteTask: (identifier) => root.completeTask(identifier)
                    }
                }
            }
        }
    }

    // The footer: the title, refresh and "+".
    Item {
        id: footer
        objectName: "boardFooter"
        visible: root.layout.layout === "board"
        property var f: root.layout.footer || ({})
        x: root.pad
        width: root.width - 2 * root.pad
        y: root.pad + 4 + (root.layout.columnHeight || 0) + 8
        height: 24
        Text {
            objectName: "footerTitle"
            textFormat: Text.PlainText
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 52 - 14)
            elide: Text.ElideRight
            text: footer.f.title || ""
            color: root.textColor
            font.family: root.fontFamily; font.pixelSize: 13; font.weight: Font.DemiBold
        }
        Item {
            objectName: "refreshButton"
            anchors.right: plus.left
            width: 26; height: 24
            Image {
                anchors.centerIn: parent
                width: 13; height: 13
                sourceSize: Qt.size(26, 26)
                rotation: root.layout.refreshing ? 90 : 360
                Behavior on rotation { NumberAnimation { duration: 1000; easing.type: Easing.InOutQuad } }
                source: root.icon("theme-view-refresh", root.layout.refreshing ? root.subTextColor : root.textColor)
            }
            MouseArea { anchors.fill: parent; onClicked: root.refresh() }
        }
        Item {
            id: plus
            objectName: "plusButton"
            anchors.right: parent.right
            width: 26; height: 24
            Image {
                anchors.centerIn: parent
                width: 14; height: 14
                sourceSize: Qt.size(28, 28)
                source: root.icon("theme-list-add", root.textColor)
            }
            MouseArea { anchors.fill: parent; onClicked: root.openUrl(footer.f.plusUrl) }
        }
    }
}
