<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkAbstractMarkDevice</name>
    <message>
        <location filename="../../app/device/MkAbstractMarkDevice.cpp" line="+245"/>
        <source>%1 points, at most %2</source>
        <translation>%1 个点，最多 %2 个</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>Not marked: %1</source>
        <translation>未打标：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not marked: %1, with %2</source>
        <translation>未打标：%1，含有%2</translation>
    </message>
    <message>
        <source>%1... (%2 characters)</source>
        <translation type="vanished">%1……（共 %2 个字符）</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; from %2</source>
        <translation type="vanished">数值“%1”，来源 %2</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Not marked: the controller is not connected</source>
        <translation>未打标：控制器未连接</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not marked: a mark is still in progress</source>
        <translation>未打标：上一次打标尚未结束</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not marked: the job has too many points</source>
        <translation>未打标：作业的点数过多</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not marked: the job has nothing to mark</source>
        <translation>未打标：作业中没有可打标的内容</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mark failed: the connection to the controller was lost</source>
        <translation>打标失败：与控制器的连接已断开</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mark failed: the controller did not report the mark done</source>
        <translation>打标失败：控制器未报告打标完成</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mark stopped</source>
        <translation>打标已停止</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not marked: an item of the job cannot be built</source>
        <translation>未打标：作业中有无法生成的对象</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not marked: a pen of the job has no usable speed</source>
        <translation>未打标：作业中有笔的速度不可用</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Not marked: the job&apos;s numbers could not be stored</source>
        <translation>未打标：无法保存作业的序号</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not marked: the job holds more objects than the controller takes</source>
        <translation>未打标：作业的对象数超出控制器的上限</translation>
    </message>
    <message>
        <location line="-282"/>
        <source>the job holds %1 objects, more than the %2 the controller takes in one job</source>
        <translation>作业含 %1 个对象，超过控制器一个作业可接收的 %2 个</translation>
    </message>
    <message>
        <location line="+229"/>
        <source>a text</source>
        <translation>一个文本</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 has no value in the frame %2 sent next for the texts sharing it</source>
        <translation>%1 在 %2 下一帧中没有供共用该设备的文本使用的值</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no value from %2 yet</source>
        <translation>%1 尚未收到来自 %2 的值</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 (and %2 more texts fed by devices)</source>
        <translation>%1（另有 %2 个由设备提供数据的文本）</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Not marked: a text fed by a device has no value</source>
        <translation>未打标：由设备提供数据的文本没有值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not marked: the program is closing</source>
        <translation>未打标：程序正在关闭</translation>
    </message>
    <message>
        <location line="+324"/>
        <source>pen %1 has a marking speed of %2 mm/s</source>
        <translation>笔 %1 的打标速度为 %2 mm/s</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>pen %1 gives no usable step (speed %2 mm/s, work size %3 mm)</source>
        <translation>笔 %1 得不到可用的步长（速度 %2 mm/s，幅面 %3 mm）</translation>
    </message>
    <message>
        <location line="+341"/>
        <source>lens.ctf cannot be read (%1) nor put aside; it is left as it is and marks use a table rebuilt from the lens parameters</source>
        <translation>无法读取 lens.ctf（%1），也无法将其移开；文件保持原样，打标使用按镜头参数重建的校正表</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>lens.ctf cannot be read (%1); it was kept as lens.ctf.bad and a table rebuilt from the lens parameters replaces it</source>
        <translation>无法读取 lens.ctf（%1）；原文件已保存为 lens.ctf.bad，由按镜头参数重建的校正表代替</translation>
    </message>
    <message>
        <location line="-683"/>
        <source>Not marked: an item of the job lies outside the marking field</source>
        <translation>未打标：作业中有对象超出打标范围</translation>
    </message>
</context>
<context>
    <name>MkItemCheck</name>
    <message>
        <location filename="../../app/device/MkItemCheck.cpp" line="+18"/>
        <location line="+4"/>
        <source>the text cannot be encoded: %1</source>
        <translation>文本无法编码：%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the picture cannot be read</source>
        <translation>无法读取图片</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the drawing %1 cannot be read: %2</source>
        <translation>无法读取矢量图 %1：%2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the hatch fill was declined: %1</source>
        <translation>未生成填充：%1</translation>
    </message>
    <message>
        <source>no text to encode</source>
        <translation>没有要编码的文本</translation>
    </message>
    <message>
        <source>Code 128 A encodes ASCII 0 to 95 only</source>
        <translation>Code 128 A 只能编码 ASCII 0 至 95</translation>
    </message>
    <message>
        <source>Code 128 B encodes ASCII 32 to 127 only</source>
        <translation>Code 128 B 只能编码 ASCII 32 至 127</translation>
    </message>
    <message>
        <source>Code 128 C encodes an even count of digits only</source>
        <translation>Code 128 C 只能编码偶数个数字</translation>
    </message>
    <message>
        <source>Code 128 takes at most 60 characters (120 digits in set C)</source>
        <translation>Code 128 最多 60 个字符（C 集为 120 个数字）</translation>
    </message>
    <message>
        <source>Code 39 encodes no lower-case letters</source>
        <translation>Code 39 不能编码小写字母</translation>
    </message>
    <message>
        <source>EAN-13 takes 12 digits, or 13 with the right check digit</source>
        <translation>EAN-13 需要 12 位数字，或带正确校验位的 13 位数字</translation>
    </message>
    <message>
        <source>the text is too long for this symbology</source>
        <translation>文本对此码制过长</translation>
    </message>
    <message>
        <source>the text holds characters this symbology cannot encode</source>
        <translation>文本含有此码制无法编码的字符</translation>
    </message>
    <message>
        <source>the encoder refused the text</source>
        <translation>编码器拒绝了该文本</translation>
    </message>
    <message>
        <source>the encoder gave no symbol</source>
        <translation>编码器未生成条码</translation>
    </message>
    <message>
        <source>the encoder gave no EAN-13 symbol</source>
        <translation>编码器未生成 EAN-13 条码</translation>
    </message>
    <message>
        <source>the encoder gave an unreadable PDF417 row</source>
        <translation>编码器生成了无法读取的 PDF417 行</translation>
    </message>
    <message>
        <source>module width or height is 0</source>
        <translation>模块宽度或高度为 0</translation>
    </message>
    <message>
        <source>symbol larger than any field</source>
        <translation>条码大于任何打标范围</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>unknown symbology</source>
        <translation>未知码制</translation>
    </message>
    <message>
        <source>EAN-13 check digit should be %1</source>
        <translation>EAN-13 校验位应为 %1</translation>
    </message>
    <message>
        <source>the 2D code has no text</source>
        <translation>二维码没有文本</translation>
    </message>
    <message>
        <source>its font &quot;%1&quot; is not installed: import it (System, &quot;Import font&quot;) or choose another font</source>
        <translation>其字体“%1”未安装：请导入该字体（系统，“导入字体”）或选择其他字体</translation>
    </message>
    <message>
        <source>its font holds none of its characters: %1</source>
        <translation>其字体不含其中任何字符：%1</translation>
    </message>
</context>
<context>
    <name>MkJobCheck</name>
    <message>
        <source>item %1 of the object list (%2): %3</source>
        <translation type="vanished">对象列表第 %1 项（%2）：%3</translation>
    </message>
    <message>
        <source>%1 items cannot be built, the first item %2 of the object list (%3): %4</source>
        <translation type="vanished">%1 个对象无法生成，第一个为对象列表第 %2 项（%3）：%4</translation>
    </message>
    <message>
        <location filename="../../app/device/MkJobCheck.cpp" line="+75"/>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 items cannot be built, the first %2: %3</source>
        <translation>%1 个对象无法生成，第一个为%2：%3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>item %1 of the object list (%2)</source>
        <translation>对象列表第 %1 项（%2）</translation>
    </message>
</context>
<context>
    <name>MkJobPreparation</name>
    <message>
        <location filename="../../app/device/MkJobPreparation.cpp" line="+379"/>
        <source>%1 lies %2 mm outside the marking field</source>
        <translation>%1 超出打标范围 %2 mm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 lies %2 mm outside the marking field, %3 items in all</source>
        <translation>%1 超出打标范围 %2 mm，共 %3 个对象超出</translation>
    </message>
    <message>
        <source>%1 through the lens table lens.ctf: without it, it lies inside</source>
        <translation>%1，由校正表 lens.ctf 所致：不经校正表时它在打标范围内</translation>
    </message>
</context>
<context>
    <name>MkSession</name>
    <message>
        <location filename="../../app/device/MkSession.cpp" line="+118"/>
        <source>connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>not connected</source>
        <translation>未连接</translation>
    </message>
</context>
</TS>
