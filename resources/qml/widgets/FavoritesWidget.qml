// SPDX-License-Identifier: GPL-3.0-or-later

// The small and medium favourites widgets, drawn from the layout FavoritesWidgetView (C++)
// makes: `rows` of `cells`, each a favourite's button (icon, title, colours, fill, address) or
// an empty cell. The small widget's one button fills the widget; a click anywhere on a button
// opens its address.
import QtQuick

Rectangle {
    id: root
    property var layout: ({})
    readonly property string fontFamily: layout.fontFamily || ""
    signal openUrl(string url)

    color: layout.backgroundColor || "white"
    radius: 14
    clip: true

    component Button: Rectangle {
        id: cell
        property var c: ({})
        objectName: c.spacer ? "spacer" : "favourite"
        width: c.width || 0
        height: c.height || content.implicitHeight
        color: c.fill || "transparent"
        radius: root.layout.size === "small" ? root.radius : 0

        Column {
            id: content
            visible: !c.spacer
            anchors.centerIn: parent
            width: parent.width
            spacing: 0
            Image {
                objectName: "icon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: c.iconSize || 30
                height: c.iconSize || 30
                sourceSize: Qt.size((c.iconSize || 30) * 2, (c.iconSize || 30) * 2)
                source: c.icon || ""
            }
            Text {
                objectName: "title"
                textFormat: Text.PlainText
                visible: !!c.showTitle
                width: parent.width
                topPadding: c.titleTop || 0
                leftPadding: c.titleSide || 0
                rightPadding: c.titleSide || 0
                horizontalAlignment: Text.AlignHCenter
                text: c.title || ""
                color: c.titleColor || "black"
                wrapMode: (c.titleLines || 1) > 1 ? Text.Wrap : Text.NoWrap
                maximumLineCount: c.titleLines || 1
                elide: Text.ElideRight
                font.family: root.fontFamily
                font.pixelSize: c.titleSize || 10
                font.weight: c.titleWeight || Font.DemiBold
            }
            // Icons only: a blank line of one pixel in the title's place.
            Item {
                visible: !c.showTitle
                width: parent.width
                height: 1
            }
        }
        MouseArea {
            objectName: "buttonClick"
            enabled: !c.spacer
            anchors.fill: parent
            onClicked: if (cell.c.url) root.openUrl(cell.c.url)
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 0
        Repeater {
            model: root.layout.rows || []
            Row {
                spacing: 0
                Repeater {
                    model: modelData.cells || []
                    Button { c: modelData }
                }
            }
        }
    }
}
