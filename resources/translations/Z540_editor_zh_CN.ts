<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkDocumentFile</name>
    <message>
        <location filename="../../app/editor/MkDocumentFile.cpp" line="+88"/>
        <source>the document could not be written to memory</source>
        <translation>文档无法写入内存</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>no file can be made in %1: %2</source>
        <translation>无法在 %1 中创建文件：%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>writing failed: %1</source>
        <translation>写入失败：%1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the written file does not read back as written</source>
        <translation>写入的文件回读与写入内容不一致</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 cannot be replaced: %2</source>
        <translation>无法替换 %1：%2</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+3"/>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>it does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 is damaged or not a mark file</source>
        <translation>%1 已损坏或不是标刻文件</translation>
    </message>
</context>
<context>
    <name>MkWidgetEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetEditor.ui" line="+6"/>
        <source>Editor</source>
        <translation>编辑</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>New File</source>
        <translation>新建</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="+220"/>
        <source>Open File</source>
        <translation>打开</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="+41"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>As Save</source>
        <translation>另存为</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>2DCode</source>
        <translation>二维码</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Bar Code</source>
        <translation>条形码</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Geometric</source>
        <translation>几何图形</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="+18"/>
        <location line="+11"/>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <location line="+39"/>
        <location line="+200"/>
        <source>Pens:</source>
        <translation>笔号：</translation>
    </message>
    <message>
        <location line="-182"/>
        <source>Mirror</source>
        <translation>镜像</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Round</source>
        <translation>弧形(&amp;R)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>M&amp;atrix</source>
        <translation>阵列(&amp;A)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Zoom &amp;In</source>
        <translation>放大(&amp;I)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Zoom &amp;Out</source>
        <translation>缩小(&amp;O)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Display</source>
        <translation>全显(&amp;D)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Steps:</source>
        <translation>步长：</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Angle:</source>
        <translation>角度：</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="-70"/>
        <source>The file was not opened: %1.</source>
        <translation>文件未打开：%1。</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The file was not saved: %1.</source>
        <translation>文件未保存：%1。</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The drawing %1 cannot be read.</source>
        <translation>无法读取矢量图 %1。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The picture %1 cannot be read.</source>
        <translation>无法读取图片 %1。</translation>
    </message>
    <message>
        <location line="+222"/>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
</context>
<context>
    <name>MkWidgetGeometricItem</name>
    <message>
        <location filename="../../app/editor/MkWidgetGeometricItem.ui" line="+6"/>
        <source>Geometric</source>
        <translation>几何图形</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>TDOT</source>
        <translation>测试图案</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemFillEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemFillEditor.ui" line="+6"/>
        <source>MkWidgetItemFillEditor</source>
        <translation>填充编辑</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>fillType</source>
        <translation>填充类型</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>space</source>
        <translation>间距</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Enable Border</source>
        <translation>启用边框</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkWidgetItemFillEditor.cpp" line="+32"/>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ULine</source>
        <translation>往复线</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemImageEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemImageEditor.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Display format</source>
        <translation>显示格式</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkWidgetItemImageEditor.cpp" line="+32"/>
        <source>gray</source>
        <translation>灰度</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>binary</source>
        <translation>二值</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>source</source>
        <translation>原图</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemLineEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemLineEditor.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemPolygonEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemPolygonEditor.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>sideCount</source>
        <translation>边数</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemPropertyEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemPropertyEditor.ui" line="+8"/>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>rect</source>
        <translation>位置尺寸</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemRectEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemRectEditor.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Width(mm):</source>
        <translation>宽度(mm):</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Height(mm):</source>
        <translation>高度(mm):</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Lock aspect ratio</source>
        <translation>锁定宽高比</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemRectangleEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemRectangleEditor.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
</context>
<context>
    <name>MkWidgetMatrix</name>
    <message>
        <location filename="../../app/editor/MkWidgetMatrix.ui" line="+6"/>
        <source>MkWidgetMatrix</source>
        <translation>阵列复制</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Number</source>
        <translation>数量</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Space</source>
        <translation>间距</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
