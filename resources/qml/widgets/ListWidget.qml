// SPDX-License-Identifier: GPL-3.0-or-later

// The small, medium and large list widgets. Everything shown comes laid out from
// ListWidgetView (C++): `layout` names the layout ("list", "calendarOnly", "month", "day",
// "dayMonth", "oneColumn", "twoColumns", "empty"), `columns` the fitted rows, `side` the
// calendar half, `dayHeader`, `month`, `more` and `footer` the rest. A click opens a link or
// asks the host to complete a task or refresh.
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

    // Anywhere outside a row's or the footer's own controls opens the list.
    MouseArea {
        objectName: "widgetLink"
        anchors.fill: parent
        onClicked: if (root.layout.link) root.openUrl(root.layout.link)
    }

    // A row's check, event glyph or colour bar; the check and the glyph stand centred on the
    // row's first line, whatever its font makes of its height.
    component Marker: Item {
        property var m: ({})
        property real lineHeight: 14
        width: 13
        height: parent ? parent.height : 0
        Image {
            objectName: "markerImage"
            visible: m.kind === "image"
            x: -3
            y: Math.round((lineHeight - height) / 2)
            width: 14; height: 14
            sourceSize: Qt.size(28, 28)
            source: m.kind === "image" ? root.icon(m.image, m.color) : ""
        }
        Rectangle {
            objectName: "markerPlain"
            visible: m.kind === "plain"
            x: 0; y: Math.round((lineHeight - height) / 2)
            width: 8; height: 8
            radius: m.box ? 2 : 4
            color: "transparent"
            border.color: m.color || "gray"
            border.width: m.lineWidth || 1
        }
        Rectangle {
            visible: m.kind === "bar"
            x: 0; y: 1
            width: 4; height: parent.height - 2
            radius: 2
            color: m.color || "gray"
            Rectangle {
                visible: !!m.dot
                anchors.horizontalCenter: parent.horizontalCenter
                y: 1
                width: 2; height: 2; radius: 1
                color: m.dotColor || "white"
            }
        }
    }

    // A row is drawn only when it ends inside its area (`limit`, in its column's coordinates):
    // never cut in half at the band's edge, never over the footer. The rows after it stand
    // lower still, so they stay hidden too.
    component ItemRow: Item {
        id: rowItem
        property var row: ({})
        property real rowWidth: 100
        property real limit: Infinity
        readonly property bool fits: y + height <= limit + 0.5
        objectName: "row_" + (row.identifier || "")
        width: rowWidth
        height: texts.implicitHeight + 5
        opacity: fits ? 1 : 0
        enabled: fits
        Marker { m: row.marker || ({}); y: 3; height: texts.implicitHeight; lineHeight: titleLine.height }
        MouseArea {
            objectName: "rowClick"
            anchors.fill: parent
            onClicked: row.clickable ? root.completeTask(row.identifier) : root.openUrl(row.url)
        }
        Column {
            id: texts
            x: row.indent || 13
            y: 3
            width: rowItem.width - x - (webLink.visible ? 16 : 0)
            spacing: 2
            Row {
                id: titleLine
                objectName: "titleLine"
                spacing: 2
                width: parent.width
                Image {
                    visible: !!row.birthday
                    width: 13; height: 13
                    sourceSize: Qt.size(26, 26)
                    source: row.birthday ? root.icon("symbol-gift", "red") : ""
                }
                Text {
                    textFormat: Text.PlainText
                    visible: !!row.priority
                    text: row.priority || ""
                    color: row.priorityColor || "red"
                    font.family: root.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                }
                Text {
                    objectName: "rowTitle"
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, parent.width - (compact.visible ? compact.implicitWidth + 7 : 0)
                                    - (row.priority ? 18 : 0))
                    text: row.title || " "
                    color: row.titleColor || root.textColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: root.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                }
                Text {
                    id: compact
                    textFormat: Text.PlainText
                    visible: !!row.compactDate
                    leftPadding: 5
                    text: row.compactDate || ""
                    color: root.subTextColor
                    font.family: root.fontFamily; font.pixelSize: 11
                }
            }
            Row {
                visible: !!row.dateLine
                spacing: 2
                Text {
                    objectName: "rowDate"
                    textFormat: Text.PlainText
                    text: row.dateLine || ""
                    color: root.subTextColor
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, texts.width - 12)
                    font.family: root.fontFamily; font.pixelSize: 11
                }
                Image {
                    visible: !!row.repeat
                    width: 10; height: 10
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(20, 20)
                    source: row.repeat ? root.icon("IconRepeat", root.subTextColor) : ""
                }
            }
            Repeater {
                model: row.details || []
                Text {
                    textFormat: Text.PlainText
                    width: texts.width
                    text: modelData
                    color: root.subTextColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: root.fontFamily; font.pixelSize: 11
                }
            }
        }
        Image {
            id: webLink
            visible: !!row.webUrl
            anchors.right: parent.right
            y: 6
            width: 12; height: 12
            sourceSize: Qt.size(24, 24)
            source: row.webUrl ? root.icon("symbol-link", root.textColor) : ""
            MouseArea { anchors.fill: parent; onClicked: root.openUrl(row.webUrl) }
        }
    }

    component RowsColumn: Column {
        property var column: ({})
        property real limit: Infinity
        width: column.width || 0
        spacing: 0
        Repeater {
            model: column.rows || []
            ItemRow { row: modelData; rowWidth: column.width || 0; limit: parent ? parent.limit : Infinity }
        }
    }

    component DayHeader: Item {
        property var header: ({})
        objectName: "dayHeader"
        height: 44
        Text {
            id: dayNumber
            textFormat: Text.PlainText
            anchors.right: parent.right
            y: -8
            text: header.day || ""
            color: header.textColor || root.textColor
            font.family: root.fontFamily; font.pixelSize: 44; font.bold: true
        }
        Column {
            anchors.right: dayNumber.left
            anchors.rightMargin: 6
            anchors.bottom: dayNumber.baseline
            anchors.bottomMargin: -2
            Text {
                textFormat: Text.PlainText
                anchors.right: parent.right
                text: header.month || ""
                color: header.textColor || root.textColor
                font.family: root.fontFamily; font.pixelSize: 12; font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                anchors.right: parent.right
                text: header.weekday || ""
                color: header.subTextColor || root.subTextColor
                font.family: root.fontFamily; font.pixelSize: 12; font.bold: true
            }
        }
    }

    component MonthGrid: Item {
        id: grid
        property var month: ({})
        readonly property real cellWidth: (month.width || 0) / 7
        objectName: "monthCalendar"
        width: month.width || 0
        height: body.implicitHeight
        Rectangle {
            visible: month.backgroundType === 3
            anchors.centerIn: body
            width: grid.width + 4
            height: month.boxHeight || 0
            radius: 8
            color: month.bandColor || "#f2f2f2"
        }
        Column {
            id: body
            width: grid.width
            spacing: month.spacing || 4
            Text {
                textFormat: Text.PlainText
                visible: !!month.showTitle
                leftPadding: 4
                text: month.title || ""
                color: month.textColor || root.textColor
                font.family: root.fontFamily; font.pixelSize: 12; font.bold: true
            }
            Item {
                visible: !!month.showWeekday || month.backgroundType === 2
                width: grid.width
                height: month.showWeekday ? 13 : 1
                Rectangle {
                    visible: month.backgroundType === 2
                    anchors.centerIn: parent
                    width: grid.width + 4
                    height: month.showWeekday ? 16 : 1
                    radius: month.showWeekday ? 8 : 0.5
                    color: month.bandColor || "#f2f2f2"
                }
                Row {
                    visible: !!month.showWeekday
                    Repeater {
                        model: month.weekdays || []
                        Text {
                            textFormat: Text.PlainText
                            width: grid.cellWidth
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData.text
                            color: modelData.color
                            font.family: root.fontFamily; font.pixelSize: 10; font.weight: Font.DemiBold
                        }
                    }
                }
            }
            Repeater {
                model: month.weeks || 0
                Row {
                    property int week: index
                    Repeater {
                        model: 7
                        Item {
                            property var cell: (month.cells || [])[week * 7 + index] || ({})
                            width: grid.cellWidth
                            height: 13
                            Rectangle {
                                visible: !!cell.today
                                anchors.centerIn: parent
                                width: 17; height: 17; radius: 8.5
                                color: month.todayCircleColor || "#27455f"
                                border.width: cell.special ? 1 : 0
                                border.color: month.specialColor || "green"
                            }
                            Rectangle {
                                objectName: "heatCell"
                                visible: !cell.today && !!cell.text && (month.heatmap || cell.special)
                                anchors.centerIn: parent
                                width: 15; height: 15; radius: 4
                                color: month.heatmap ? (cell.heat || "transparent") : (month.specialColor || "green")
                                border.width: month.heatmap && cell.special ? 1 : 0
                                border.color: month.specialColor || "green"
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: cell.text || ""
                                color: cell.today ? (month.todayNumberColor || "white") : (cell.color || root.textColor)
                                font.family: root.fontFamily; font.pixelSize: 10; font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }
    }

    component MoreItems: Item {
        property var more: ({})
        property bool showRefresh: true
        height: 24
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Repeater {
                model: more.dots || []
                Rectangle { width: 6; height: 6; radius: 3; color: modelData }
            }
        }
        Text {
            objectName: "moreText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            x: 8 * Math.min((more.dots || []).length, 3) + 4
            text: more.text || ""
            color: root.subTextColor
            font.family: root.fontFamily; font.pixelSize: 13
        }
        RefreshButton { visible: showRefresh; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
    }

    component RefreshButton: Item {
        objectName: "refreshButton"
        width: 26; height: 24
        Image {
            anchors.centerIn: parent
            width: 13; height: 13
            sourceSize: Qt.size(26, 26)
            rotation: root.layout.refreshing ? 90 : 360
            Behavior on rotation { NumberAnimation { duration: 1000; easing.type: Easing.InOutQuad } }
            source: root.icon("symbol-refresh", root.layout.refreshing ? root.subTextColor : root.textColor)
        }
        MouseArea { anchors.fill: parent; onClicked: root.refresh() }
    }

    component Footer: Item {
        property var footer: ({})
        height: 18
        Text {
            id: footerTitle
            objectName: "footerTitle"
            textFormat: Text.PlainText
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 40 - 26 - 10)
            elide: Text.ElideRight
            text: footer.title || ""
            color: root.textColor
            font.family: root.fontFamily; font.pixelSize: 13; font.weight: Font.DemiBold
        }
        MoreItems {
            visible: !!footer.more
            more: footer.more || ({})
            anchors.left: footerTitle.right
            anchors.leftMargin: 10
            anchors.right: plus.left
        }
        RefreshButton {
            visible: !footer.more
            anchors.right: plus.left
            anchors.verticalCenter: parent.verticalCenter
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
                source: root.icon("symbol-plus", root.textColor)
            }
            MouseArea { anchors.fill: parent; onClicked: root.openUrl(footer.plusUrl) }
        }
    }

    Item {
        id: content
        x: root.pad
        y: root.pad
        width: root.width - 2 * root.pad
        height: root.height - 2 * root.pad
        readonly property bool wide: root.layout.size === "medium" || root.layout.size === "large"

        Text {
            textFormat: Text.PlainText
            visible: root.layout.layout === "empty"
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.layout.emptyText || ""
            color: root.subTextColor
            font.pixelSize: 12
        }

        // The small widget.
        Column {
            visible: !content.wide && root.layout.layout === "list"
            width: parent.width
            spacing: 0
            DayHeader {
                visible: !!root.layout.dayHeader
                width: parent.width
                height: visible ? 40 : 0
                header: root.layout.dayHeader || ({})
            }
            Text {
                textFormat: Text.PlainText
                visible: root.layout.titleHeader !== undefined
                bottomPadding: 3
                width: parent.width
                elide: Text.ElideRight
                text: root.layout.titleHeader || ""
                color: root.textColor
                font.family: root.fontFamily; font.pixelSize: 14; font.bold: true
            }
            // Down to the dots and the refresh button when they show, else to the padding.
            RowsColumn {
                objectName: "smallRows"
                column: (root.layout.columns || [])[0] || ({})
                limit: (smallMore.visible ? smallMore.y : content.height + root.pad / 2) - y
            }
        }
        MoreItems {
            id: smallMore
            objectName: "smallMore"
            visible: !content.wide && !!root.layout.more
            more: root.layout.more || ({})
            showRefresh: true
            width: parent.width
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -8
        }
        Item {
            visible: root.layout.layout === "calendarOnly"
            anchors.fill: parent
            DayHeader { width: parent.width; header: root.layout.dayHeader || ({}) }
            MonthGrid {
                month: root.layout.month || ({})
                y: (root.layout.month || {}).top || 40
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }

        // The medium and large widgets: the rows band, then the footer.
        Row {
            id: band
            objectName: "rowsBand"
            visible: content.wide && root.layout.layout !== "empty"
            x: -4
            y: 6
            leftPadding: 4
            // The rows stop where the footer begins (the markers reach 3 points left).
            height: content.height - 6 - 18
            clip: true
            spacing: 1
            Repeater {
                model: root.layout.columns || []
                RowsColumn { column: modelData; limit: band.height }
            }
            Column {
                visible: !!root.layout.side
                width: (root.layout.side || {}).width || 0
                spacing: 0
                DayHeader {
                    visible: !!(root.layout.side || {}).dayHeader
                    width: parent.width - (root.layout.layout === "dayMonth" ? 10 : 0)
                    height: visible ? 48 : 0
                    header: (root.layout.side || {}).dayHeader || ({})
                }
                Item {
                    visible: !!(root.layout.side || {}).month
                    width: parent.width
                    height: visible ? sideMonth.height + (root.layout.size === "large" ? 10 : 0) : 0
                    MonthGrid {
                        id: sideMonth
                        anchors.horizontalCenter: parent.horizontalCenter
                        month: (root.layout.side || {}).month || ({})
                    }
                }
                Repeater {
                    model: (root.layout.side || {}).rows || []
                    ItemRow {
                        row: modelData
                        rowWidth: (root.layout.side || {}).width || 0
                        limit: band.height
                    }
                }
            }
        }
        Footer {
            objectName: "footer"
            visible: content.wide && !!root.layout.footer
            footer: root.layout.footer || ({})
            width: parent.width
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -3
        }
    }
}
