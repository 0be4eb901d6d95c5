<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkGraphics2DCodeItem</name>
    <message>
        <source>a 2D code needs a text</source>
        <translation>二维码需要文本</translation>
    </message>
</context>
<context>
    <name>MkShape2DCode</name>
    <message>
        <location filename="../../qrcode/MkShape2DCode.cpp" line="+338"/>
        <source>the text cannot be encoded</source>
        <translation>文本无法编码</translation>
    </message>
    <message>
        <source>there is no text</source>
        <translation>没有文本</translation>
    </message>
    <message>
        <source>too long for this code</source>
        <translation>对此码过长</translation>
    </message>
    <message>
        <source>not GS1 data (application identifiers in brackets)</source>
        <translation>不是 GS1 数据（应用标识符须写在括号中）</translation>
    </message>
    <message>
        <source>characters this code cannot take</source>
        <translation>含有此码无法编码的字符</translation>
    </message>
    <message>
        <source>settings this code cannot take with this text</source>
        <translation>此码的设置不适用于该文本</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>refused by the encoder</source>
        <translation>被编码器拒绝</translation>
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
