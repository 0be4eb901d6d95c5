<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkDocumentWriter</name>
    <message>
        <location filename="../../drawengine/canvas/MkDocumentWriter.cpp" line="+86"/>
        <source>the document could not be written to memory</source>
        <translation>文档无法写入内存</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>an item of the document went while it was written</source>
        <translation>写入文档时其中一项已被移除</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>item %1 of the document holds a text of %2 characters, which could not be opened again (%3)</source>
        <translation>文档的第 %1 项含有 %2 个字符的文本，保存后将无法再次打开（%3）</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>item %1 of the document could not be opened again (%2)</source>
        <translation>文档的第 %1 项保存后将无法再次打开（%2）</translation>
    </message>
</context>
<context>
    <name>MkGraphicsDocument</name>
    <message>
        <location filename="../../drawengine/canvas/MkGraphicsDocument.ui" line="+6"/>
        <source>MkGraphicsDocument</source>
        <translation>图形文档</translation>
    </message>
</context>
<context>
    <name>MkGraphicsScene</name>
    <message>
        <location filename="../../drawengine/canvas/MkGraphicsScene.cpp" line="+153"/>
        <source>Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Horizontally Center</source>
        <translation>水平居中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Top</source>
        <translation>顶端对齐</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bottom</source>
        <translation>底端对齐</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vertically Center</source>
        <translation>垂直居中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Center</source>
        <translation>居中</translation>
    </message>
</context>
<context>
    <name>MkGraphicsTextItem</name>
    <message>
        <location filename="../../drawengine/canvas/MkGraphicsTextItem.cpp" line="+32"/>
        <source>TEXT</source>
        <translation>文本</translation>
    </message>
</context>
<context>
    <name>MkJobValues</name>
    <message>
        <location filename="../../drawengine/canvas/MkJobValues.cpp" line="+59"/>
        <source>%1 is still being read: mark again in a moment</source>
        <translation>%1 仍在读取中：请稍后再打标</translation>
    </message>
    <message>
        <location line="+129"/>
        <source>%1 (%2 characters)</source>
        <translation>%1（共 %2 个字符）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the value &quot;%1&quot; from %2</source>
        <translation>数值“%1”，来源 %2</translation>
    </message>
</context>
<context>
    <name>MkObjectTreeWidget</name>
    <message>
        <location filename="../../drawengine/canvas/MkObjectTreeWidget.cpp" line="+49"/>
        <source>id</source>
        <translation>编号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>shape</source>
        <translation>图形</translation>
    </message>
</context>
<context>
    <name>MkShapeManager</name>
    <message>
        <source>item %1 of the document holds a text of %2 characters, which could not be opened again (%3)</source>
        <translation type="vanished">文档的第 %1 项含有 %2 个字符的文本，保存后将无法再次打开（%3）</translation>
    </message>
    <message>
        <source>item %1 of the document could not be opened again (%2)</source>
        <translation type="vanished">文档的第 %1 项保存后将无法再次打开（%2）</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../drawengine/canvas/MkFillParamPropertySetHelper.cpp" line="+16"/>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ULine</source>
        <translation>折线</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <location filename="../../drawengine/canvas/undocommand/MkItemPosCommand.cpp" line="+13"/>
        <source>Pos %1 %2</source>
        <translation>位置 %1 %2</translation>
    </message>
    <message>
        <location filename="../../drawengine/canvas/undocommand/MkItemPropertyCommand.cpp" line="+11"/>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <location filename="../../drawengine/canvas/undocommand/MkItemTransformCommand.cpp" line="+13"/>
        <source>Transform %1</source>
        <translation>变换 %1</translation>
    </message>
    <message>
        <location filename="../../drawengine/canvas/undocommand/MkSetItemPosSizeCommand.cpp" line="+14"/>
        <source>MkSetItemPosSizeCommand</source>
        <translation>设置位置和尺寸</translation>
    </message>
</context>
<context>
    <name>ShapeType</name>
    <message>
        <location filename="../../drawengine/canvas/MkDrawEngineLib.cpp" line="+28"/>
        <source>Rect</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QRCode</source>
        <translation>二维码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>BarCode</source>
        <translation>条码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pixmap</source>
        <translation>图片</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>TDOT</source>
        <translation>测试图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VecGraph</source>
        <translation>矢量图</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
</TS>
