<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkBarCodeWidget</name>
    <message>
        <location filename="../../app/editor/MkBarCodeWidget.ui" line="+6"/>
        <source>BarCode</source>
        <translation>条码</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Module Width</source>
        <translation>模块宽度</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Reverse</source>
        <translation>反转</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>HideText</source>
        <translation>隐藏文本</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Comfirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkBarCodeWidget.cpp" line="+65"/>
        <source>BarCode 128Auto</source>
        <translation>128码 自动</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>BarCode 128A</source>
        <translation>128码 A</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>BarCode 128B</source>
        <translation>128码 B</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>BarCode 128C</source>
        <translation>128码 C</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BarCode 39</source>
        <translation>39码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>BarCode 93</source>
        <translation>93码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>EAN13</source>
        <translation>EAN13</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>PDF417</source>
        <translation>PDF417</translation>
    </message>
</context>
<context>
    <name>MkClosingSave</name>
    <message>
        <location filename="../../app/editor/MkClosingSave.cpp" line="+82"/>
        <source>This account may not save the document: its changes will be lost. Close without saving?</source>
        <translation>此账户无权保存文档：其更改将会丢失。是否不保存并关闭？</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Don&apos;t save</source>
        <translation>不保存</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+20"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Not save</source>
        <translation>不保存</translation>
    </message>
</context>
<context>
    <name>MkDocumentFile</name>
    <message>
        <location filename="../../app/editor/MkDocumentFile.cpp" line="+46"/>
        <location line="+6"/>
        <source>the document could not be written to memory</source>
        <translation>文档无法写入内存</translation>
    </message>
    <message>
        <source>no file can be made in %1: %2</source>
        <translation type="vanished">无法在 %1 中创建文件：%2</translation>
    </message>
    <message>
        <source>writing failed: %1</source>
        <translation type="vanished">写入失败：%1</translation>
    </message>
    <message>
        <source>the written file does not read back as written</source>
        <translation type="vanished">写入的文件回读与写入内容不一致</translation>
    </message>
    <message>
        <source>%1 cannot be replaced: %2</source>
        <translation type="vanished">无法替换 %1：%2</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>it does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is not a regular file</source>
        <translation>这不是一个普通文件</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is %2 MB, more than the %3 MB a mark file may take</source>
        <translation>%1 为 %2 MB，超过了标刻文件允许的 %3 MB</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>%1 is damaged or not a mark file</source>
        <translation>%1 已损坏或不是标刻文件</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 holds %2 items, more than the %3 a document may hold</source>
        <translation>%1 含有 %2 个对象，超过了文档最多可含的 %3 个</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 holds %2 items, which would need about %3 MB, more than a quarter of the %4 MB of this machine</source>
        <translation>%1 含有 %2 个对象，约需 %3 MB 内存，超过了本机 %4 MB 内存的四分之一</translation>
    </message>
</context>
<context>
    <name>MkJobFile</name>
    <message>
        <source>the document could not be written to memory</source>
        <translation type="vanished">文档无法写入内存</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkJobFile.cpp" line="+364"/>
        <source>a text of the job</source>
        <translation>作业中的一个文本</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>%1 was added after the job&apos;s file was last saved</source>
        <translation>%1 是在作业文件上次保存之后添加的</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the counting text of %1 is not as the job&apos;s file holds it</source>
        <translation>%1 的计数文本与作业文件中保存的不一致</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>the job file %1 was changed outside the program</source>
        <translation>作业文件 %1 已在本程序之外被更改</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the job file %1 was removed outside the program</source>
        <translation>作业文件 %1 已在本程序之外被删除</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the job file %1 cannot take the numbers (%2)</source>
        <translation>作业文件 %1 无法记录序号（%2）</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the job file %1 could not be written: %2</source>
        <translation>作业文件 %1 无法写入：%2</translation>
    </message>
</context>
<context>
    <name>MkJobStore</name>
    <message>
        <location filename="../../app/editor/MkJobStore.cpp" line="+107"/>
        <location line="+9"/>
        <location line="+4"/>
        <source>Save the job.</source>
        <translation>请保存作业。</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Undo the change, open the job again, or have it saved by an account that may save files.</source>
        <translation>请撤销该更改、重新打开作业，或让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Undo the change, or have the job saved by an account that may save files.</source>
        <translation>请撤销该更改，或让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+8"/>
        <source>Open the job again, or have it saved by an account that may save files.</source>
        <translation>请重新打开作业，或让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <location line="-7"/>
        <location line="+2"/>
        <location line="+6"/>
        <source>Have the job saved by an account that may save files.</source>
        <translation>请让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Open the job again, or save it.</source>
        <translation>请重新打开作业，或保存作业。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The next Mark tries again.</source>
        <translation>下次打标时将再次尝试。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the program is closing</source>
        <translation>程序正在关闭</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>an item of the job went while it was saved</source>
        <translation>保存作业时其中一项已被移除</translation>
    </message>
    <message>
        <location line="+355"/>
        <source>The log line naming the numbers and values a job takes did not reach the disk before the job&apos;s file was written: after a power cut, the log may not name all that was marked. The disk of the program folder may be full or failing.</source>
        <translation>记录作业所取编号和数值的日志行未能在写入作业文件之前存到磁盘：断电后，日志可能未记下全部已标刻的内容。程序文件夹所在的磁盘可能已满或出现故障。</translation>
    </message>
    <message>
        <source>the job file %1 could not be written: %2</source>
        <translation type="vanished">作业文件 %1 无法写入：%2</translation>
    </message>
    <message>
        <location line="-270"/>
        <source>%1. Nothing was sent and marking has stopped. %2</source>
        <translation>%1。未发送任何内容，打标已停止。%2</translation>
    </message>
    <message>
        <location line="+123"/>
        <source>Not marked: %1. %2</source>
        <translation>未打标：%1。%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not marked: %1, and this account may not save the job: the next start would mark its numbers again. %2</source>
        <translation>未打标：%1，且此账户不能保存作业：下次启动后会再次标刻这些序号。%2</translation>
    </message>
</context>
<context>
    <name>MkSlicedUndo</name>
    <message>
        <location filename="../../app/editor/MkSlicedUndo.cpp" line="+80"/>
        <source>Deleting %1 items...</source>
        <translation>正在删除 %1 个对象...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Putting %1 items back...</source>
        <translation>正在恢复 %1 个对象...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete</source>
        <translation>删除</translation>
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
        <location line="+28"/>
        <source>New File</source>
        <translation>新建</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="+347"/>
        <location line="+23"/>
        <location line="+93"/>
        <source>Open File</source>
        <translation>打开</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="-173"/>
        <location line="+258"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>As Save</source>
        <translation>另存为</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>2DCode</source>
        <translation>二维码</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Bar Code</source>
        <translation>条形码</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Geometric</source>
        <translation>几何图形</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="+23"/>
        <location line="+19"/>
        <location line="+4"/>
        <location line="+11"/>
        <location line="+14"/>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <location line="+39"/>
        <location line="+205"/>
        <source>Pens:</source>
        <translation>笔号：</translation>
    </message>
    <message>
        <location line="-187"/>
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
        <location filename="../../app/editor/MkWidgetEditor.cpp" line="-156"/>
        <source>The file was not opened: %1.</source>
        <translation>文件未打开：%1。</translation>
    </message>
    <message>
        <source>%1 is not as the job&apos;s file holds it</source>
        <translation type="vanished">%1 与作业文件中保存的不一致</translation>
    </message>
    <message>
        <source>a text of the job</source>
        <translation type="vanished">作业中的一个文本</translation>
    </message>
    <message>
        <source>the job&apos;s file %1 cannot take the numbers marked</source>
        <translation type="vanished">作业文件 %1 无法记录已标刻的序号</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>The file was not saved: %1.</source>
        <translation>文件未保存：%1。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>no drawing found in %1</source>
        <translation>在 %1 中未找到图形</translation>
    </message>
    <message>
        <location line="+18"/>
        <location line="+29"/>
        <source>The picture %1 cannot be read.</source>
        <translation>无法读取图片 %1。</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>The picture %1 is %2 x %3 pixels: it would take %4 MB once read, more than the %5 MB a picture may take.</source>
        <translation>图片 %1 为 %2 x %3 像素：读入后将占用 %4 MB，超过图片允许的 %5 MB。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Reading the picture %1 (%2 x %3 pixels)...</source>
        <translation>正在读取图片 %1（%2 x %3 像素）...</translation>
    </message>
    <message>
        <location line="-315"/>
        <location line="+91"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="-78"/>
        <source>Save the changes to this document before starting a new one?</source>
        <translation>新建文件前是否保存此文档的更改？</translation>
    </message>
    <message>
        <location line="-13"/>
        <source>Don&apos;t save</source>
        <translation>不保存</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Save the changes to this document before opening another one?</source>
        <translation>打开其他文件前是否保存此文档的更改？</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Reading %1 (%2 MB)...</source>
        <translation>正在读取 %1（%2 MB）...</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Building %1...</source>
        <translation>正在生成 %1...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Building %1 (%2 items)...</source>
        <translation>正在生成 %1（%2 个对象）...</translation>
    </message>
    <message>
        <location line="+477"/>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>The drawing %1 cannot be used.</source>
        <translation>无法使用图形 %1。</translation>
    </message>
</context>
<context>
    <name>MkWidgetGeometricItem</name>
    <message>
        <location filename="../../app/editor/MkWidgetGeometricItem.ui" line="+6"/>
        <location line="+17"/>
        <source>Geometric</source>
        <translation>几何图形</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <location line="+8"/>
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
    <name>MkWidgetItem2DCodeEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItem2DCodeEditor.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+13"/>
        <source>2d code</source>
        <translation>二维码</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>Reversal</source>
        <translation>反转</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>enble</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除空白</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ratio</source>
        <translation>比例</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>X Multiple</source>
        <translation>X 倍数</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Y Multiple</source>
        <translation>Y 倍数</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mask</source>
        <translation>掩码</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ECC</source>
        <translation>纠错</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Add Text</source>
        <translation>添加文本</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkWidgetItem2DCodeEditor.cpp" line="+42"/>
        <source>QRCode</source>
        <translation>QR码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>DataMatrix</source>
        <translation>DataMatrix</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>GS1-DataMatrix</source>
        <translation>GS1-DataMatrix</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>AztecCode</source>
        <translation>Aztec码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>HanXinCode</source>
        <translation>汉信码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DotCode</source>
        <translation>DotCode</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+4"/>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OutLine</source>
        <translation>轮廓</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Line</source>
        <translation>线</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemBarcodeEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemBarcodeEditor.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>BarCode Parameter</source>
        <translation>条码参数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BarCode Type</source>
        <translation>条码类型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Module Width</source>
        <translation>模块宽度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bar Space Reverse </source>
        <translation>条空反转 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Display Text</source>
        <translation>显示文本</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkWidgetItemBarcodeEditor.cpp" line="+62"/>
        <source>128 Code Auto</source>
        <translation>128码 自动</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>128 Code A</source>
        <translation>128码 A</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>128 Code B</source>
        <translation>128码 B</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>128 Code C</source>
        <translation>128码 C</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>39 Code</source>
        <translation>39码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>93 Code</source>
        <translation>93码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>EAN 13 Code</source>
        <translation>EAN 13码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>PDF 417 Code</source>
        <translation>PDF 417码</translation>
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
        <location filename="../../app/editor/MkWidgetItemImageEditor.cpp" line="+34"/>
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
        <location line="+19"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <location line="+15"/>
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
        <location line="+10"/>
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
    <name>MkWidgetItemTextEditor</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemTextEditor.ui" line="+7"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Variable Text</source>
        <translation>可变文本</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>The text was not changed: %1.</source>
        <translation>文本未更改：%1。</translation>
    </message>
</context>
<context>
    <name>MkWidgetItemTextEditor2</name>
    <message>
        <location filename="../../app/editor/MkWidgetItemTextEditor2.ui" line="+6"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>rounding</source>
        <translation>圆弧</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enable Rounding</source>
        <translation>启用圆弧</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>start Angle</source>
        <translation>起始角度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>span Angle</source>
        <translation>跨度角度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>diameter</source>
        <translation>直径</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>itemRotate</source>
        <translation>字符旋转</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+1"/>
        <source>double line</source>
        <translation>双线字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock aspect ratio</source>
        <translation>锁定宽高比</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>font</source>
        <translation>字体</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>row space</source>
        <translation>行间距</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>word space</source>
        <translation>字间距</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+1"/>
        <source>single line</source>
        <translation>单线字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zhName</source>
        <translation>中文字体</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>enName</source>
        <translation>英文字体</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>height</source>
        <translation>高度</translation>
    </message>
    <message>
        <location filename="../../app/editor/MkWidgetItemTextEditor2.cpp" line="+96"/>
        <location line="+204"/>
        <source>no big font</source>
        <translation>无大字体</translation>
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
