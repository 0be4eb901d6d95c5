<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkShape2DCode</name>
    <message>
        <location filename="../../qrcode/MkShape2DCode.cpp" line="+338"/>
        <source>the text cannot be encoded</source>
        <translation>文本无法编码</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../qrcode/Mk2DCodeParam.cpp" line="+40"/>
        <location filename="../../qrcode/Mk2DCodeParamPropertySetHelper.cpp" line="+18"/>
        <location line="+55"/>
        <location line="+3"/>
        <source>Defualt</source>
        <translation>默认</translation>
    </message>
    <message>
        <location line="-6"/>
        <location filename="../../qrcode/Mk2DCodeParamPropertySetHelper.cpp" line="-34"/>
        <source>OutLine</source>
        <translation>轮廓</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../../qrcode/Mk2DCodeParamPropertySetHelper.cpp" line="+0"/>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../../qrcode/Mk2DCodeParamPropertySetHelper.cpp" line="+0"/>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../qrcode/Mk2DCodeParamPropertySetHelper.cpp" line="+0"/>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../../qrcode/Mk2DCodeParamPropertySetHelper.cpp" line="+1"/>
        <source>Line</source>
        <translation>线</translation>
    </message>
</context>
</TS>
