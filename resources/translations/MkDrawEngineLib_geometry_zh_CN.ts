<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkHatchFill</name>
    <message>
        <location filename="../../drawengine/geometry/MkHatchFill.cpp" line="+392"/>
        <source>fill spacing too fine for the outline</source>
        <translation>填充间距对该轮廓过细</translation>
    </message>
</context>
<context>
    <name>MkVecGraph</name>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="+101"/>
        <source>empty .plt file</source>
        <translation>.plt 文件为空</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>no lines in the .plt file</source>
        <translation>.plt 文件中没有线条</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>not a .plt file: </source>
        <translation>不是 .plt 文件：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>file open failed: </source>
        <translation>文件打开失败：</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the .plt file is too large</source>
        <translation>.plt 文件过大</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the .plt file cannot be read whole</source>
        <translation>.plt 文件无法完整读取</translation>
    </message>
    <message>
        <location filename="../../drawengine/geometry/MkPltReader.cpp" line="+87"/>
        <source>too many points in the .plt file</source>
        <translation>.plt 文件中的点过多</translation>
    </message>
    <message>
        <source>the .plt file holds a printer control code (at byte %1)</source>
        <translation>.plt 文件含有打印机控制码（第 %1 字节）</translation>
    </message>
    <message>
        <source>the .plt file holds text that is no plotter command (at byte %1)</source>
        <translation>.plt 文件含有不是绘图仪命令的文本（第 %1 字节）</translation>
    </message>
    <message>
        <source>a coordinate of %1 in the .plt file is not a number: %2</source>
        <translation>.plt 文件中 %1 的坐标不是数字：%2</translation>
    </message>
    <message>
        <source>%1 in the .plt file moves beyond the plotter&apos;s range</source>
        <translation>.plt 文件中的 %1 超出绘图仪范围</translation>
    </message>
    <message>
        <source>the .plt file uses commands this reader does not follow: %1</source>
        <translation>.plt 文件使用了本程序不支持的命令：%1</translation>
    </message>
</context>
</TS>
