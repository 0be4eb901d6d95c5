<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QtTreePropertyBrowser</name>
    <message>
        <location filename="../../drawengine/propertybrowser/QtTreePropertyBrowser.cpp" line="+20"/>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Value</source>
        <translation>值</translation>
    </message>
</context>
<context>
    <name>QtTreePropertyBrowserPrivate</name>
    <message>
        <location filename="../../drawengine/propertybrowser/QtPropertyDisplayName.cpp" line="+10"/>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>pos</source>
        <translation>位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>X</source>
        <translation>水平</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Y</source>
        <translation>垂直</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>fillParam</source>
        <translation>填充</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>fillType</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>spac</source>
        <translation>间隙</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>isEnableBorder</source>
        <translation>启用边框</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>roundingParam</source>
        <translation>圆弧化</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>isEnableRounding</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>startAngle</source>
        <translation>开始角度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>spanAngle</source>
        <translation>跨度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>diameter</source>
        <translation>直径</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>itemRotate</source>
        <translation>旋转角度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>font</source>
        <translation>字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Family</source>
        <translation>族</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pixel Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Strikeout</source>
        <translation>删除线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kerning</source>
        <translation>字距</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LaserPower</source>
        <translation>激光功率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PulseWidth</source>
        <translation>脉宽</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RunSpeed</source>
        <translation>加工速度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LaserFrequency</source>
        <translation>激光频率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OpenDelay</source>
        <translation>开光延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ShutDelay</source>
        <translation>关光延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>EffectWaitTime</source>
        <translation>功率设置生效时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>CornerDelay</source>
        <translation>拐角延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OpenBehind</source>
        <translation>开光滞后</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ChangeCornerDelay</source>
        <translation>拐角延时可变</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MopaPulse</source>
        <translation>Mopa脉宽</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>JumpSpeed</source>
        <translation>跳转速度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>JumpPosDelay</source>
        <translation>跳转位置延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FirstJumpDelay</source>
        <translation>首次跳转延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>StartLineDelay</source>
        <translation>首笔延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LineEndsDelay</source>
        <translation>线段两端延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ShapeEndDelay</source>
        <translation>结束延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PointTime</source>
        <translation>打点时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FJAutoDelay</source>
        <translation>自动延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TwoDCodeParam</source>
        <translation>二维码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>mask</source>
        <translation>掩码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ecc</source>
        <translation>纠错等级</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>xMultiple</source>
        <translation>x倍数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>yMultiple</source>
        <translation>y倍数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>del</source>
        <translation>中空</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ratio</source>
        <translation>比例</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>reversal</source>
        <translation>反转</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>shxFont</source>
        <translation>单线字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zhName</source>
        <translation>中文字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>enName</source>
        <translation>英文字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>height</source>
        <translation>高</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>fontType</source>
        <translation>字体类型</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>singleLine</source>
        <translation>单线字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>doubleLine</source>
        <translation>双线字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>lineSpan</source>
        <translation>行间距</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BarCode</source>
        <translation>条码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BarCodeType</source>
        <translation>条码类型</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ModuleWid</source>
        <translation>模块宽度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reverse</source>
        <translation>反转</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>HideText</source>
        <translation>显示文本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FontSize</source>
        <translation>字体大小</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BarSpaceReverse</source>
        <translation>条空反转</translation>
    </message>
</context>
</TS>
