<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkPenParamWidget</name>
    <message>
        <location filename="../../app/settings/MkPenParamWidget.ui" line="+6"/>
        <source>Form</source>
        <translation>笔参数</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+94"/>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <location line="-88"/>
        <location line="+94"/>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <location line="-88"/>
        <source>LaserPower(%)</source>
        <translation>激光功率(%)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>LaserFrequency(kHz)</source>
        <translation>激光频率(kHz)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>RunSpeed(mm/s)</source>
        <translation>打标速度(mm/s)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>JumpSpeed(us)</source>
        <translation>跳转速度(us)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>OpenDelay(us)</source>
        <translation>开光延时(us)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>ShutDelay(us)</source>
        <translation>关光延时(us)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>CornerDelay(us)</source>
        <translation>拐角延时(us)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>ChangeCornerDelay</source>
        <translation>可变拐角延时</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>MaxJumpDelay(us)</source>
        <translation>最大跳转延时(us)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>MinJumpDelay(us)</source>
        <translation>最小跳转延时(us)</translation>
    </message>
</context>
<context>
    <name>MkRangeCheck</name>
    <message>
        <location filename="../../app/settings/MkRangeCheck.cpp" line="+48"/>
        <source>Not saved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>These values are outside their range and were not saved:</source>
        <translation>以下数值超出范围，未保存：</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1: %2 (allowed %3)</source>
        <translation>%1：%2（允许 %3）</translation>
    </message>
</context>
<context>
    <name>MkWidgetAboutSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetAboutSet.ui" line="+6"/>
        <source>MkWidgetAboutSet</source>
        <translation>系统</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>DateTime</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>yy/MM/dd APh:mm</source>
        <translation>yy/MM/dd HH:mm</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ask to save the file on exit</source>
        <translation>退出时询问是否保存文件</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>NetWork Mode</source>
        <translation>网络模式</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Touch Screen</source>
        <translation>触摸屏校准</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Import font</source>
        <translation>导入字体</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>test mode</source>
        <translation>测试模式</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Battery</source>
        <translation>电池</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Supplier:</source>
        <translation>供应商：</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Your machine supplier</source>
        <translation>您的设备供应商</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Address:</source>
        <translation>地址：</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+10"/>
        <source>See the label on the machine</source>
        <translation>见设备铭牌</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Telephone:</source>
        <translation>电话：</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Website:</source>
        <translation>网址：</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Software version:</source>
        <translation>软件版本：</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Hardware version:</source>
        <translation>硬件版本：</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Build Time:</source>
        <translation>编译时间：</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetAboutSet.cpp" line="+150"/>
        <location line="+13"/>
        <location line="+4"/>
        <source>modify time</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>modify success</source>
        <translation>修改成功</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>modify failure: %1</source>
        <translation>修改失败：%1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>please enter password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+74"/>
        <source>Wrong code: nothing was changed.</source>
        <translation>代码错误：未做任何更改。</translation>
    </message>
    <message>
        <location line="-110"/>
        <source>The clock was not changed: set the date or the time first.</source>
        <translation>时间未修改：请先设置日期或时间。</translation>
    </message>
</context>
<context>
    <name>MkWidgetAssemblyLineSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetAssemblyLineSet.ui" line="+6"/>
        <source>MkWidgetAssemblyLineSet</source>
        <translation>流水线</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>AssemblyLine</source>
        <translation>流水线</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Left to Right</source>
        <translation>从左到右</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Right to Left</source>
        <translation>从右到左</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Min  Trigger Space</source>
        <translation>最小触发间距</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Distance(mm)</source>
        <translation>距离(mm)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Time(ms)</source>
        <translation>时间(ms)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>static or dynamic photoelectric trigger</source>
        <translation>静态或动态光电触发</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/settings/MkWidgetAssemblyLineSet.cpp" line="+178"/>
        <source>static photoelectric trigger</source>
        <translation>静态光电触发</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>test</source>
        <translation>测试</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Up Trigger</source>
        <translation>上升沿触发</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Buffer Size</source>
        <translation>缓存数量</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Min Space(mm)</source>
        <translation>最小间距(mm)</translation>
    </message>
    <message>
        <location line="+21"/>
        <location line="+4"/>
        <source>Encode</source>
        <translation>编码器</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Encoder reverse</source>
        <translation>编码器反向</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Encode Diameter(mm)</source>
        <translation>编码器直径(mm)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Pluse Period(p)</source>
        <translation>每圈脉冲数(p)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed(m/min)</source>
        <translation>速度(m/min)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Start</source>
        <translation>计算</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Trigger Mechanism</source>
        <translation>触发方式</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>NPN Trigger</source>
        <translation>NPN触发</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Diffirent Trigger</source>
        <translation>差分触发</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Distance Trigger(mm)</source>
        <translation>距离触发(mm)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Program Trigger</source>
        <translation>程序触发</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fixed Line Speed</source>
        <translation>固定线速度</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Line Speed(m/min)</source>
        <translation>线速度(m/min)</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetAssemblyLineSet.cpp" line="+0"/>
        <source>dynamic photoelectric trigger</source>
        <translation>动态光电触发</translation>
    </message>
</context>
<context>
    <name>MkWidgetIOSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetIOSet.ui" line="+6"/>
        <source>MkWidgetIOSet</source>
        <translation>IO设置</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Mark Port Output</source>
        <translation>打标端口输出</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Pluse Mode</source>
        <translation>脉冲模式</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Low level</source>
        <translation>低电平</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>High level</source>
        <translation>高电平</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Pluse Width(us)</source>
        <translation>脉冲宽度(us)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Enable Beep(ms)</source>
        <translation>启用蜂鸣(ms)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Trigger mode</source>
        <translation>触发模式</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Rising edge</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Falling edge</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Preview speed(mm/s)</source>
        <translation>预览速度(mm/s)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Red Type</source>
        <translation>红光类型</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Outline</source>
        <translation>轮廓</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Rectange</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Battery</source>
        <translation>电池</translation>
    </message>
</context>
<context>
    <name>MkWidgetLaserSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetLaserSet.ui" line="+6"/>
        <source>MkWidgetLaserSet</source>
        <translation>激光设置</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Enable Preionization</source>
        <translation>启用预电离</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Pluse Width(us)</source>
        <translation>脉冲宽度(us)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Pluse Frequency(kHz)</source>
        <translation>脉冲频率(kHz)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>First Pluse Suppression</source>
        <translation>首脉冲抑制</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>StartPower(%)</source>
        <translation>起始功率(%)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Incremental Power(%)</source>
        <translation>递增功率(%)</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+63"/>
        <location line="+47"/>
        <location line="+47"/>
        <location line="+54"/>
        <source>Door On-Off</source>
        <translation>开关门</translation>
    </message>
    <message>
        <location line="-206"/>
        <location line="+63"/>
        <location line="+47"/>
        <location line="+47"/>
        <location line="+54"/>
        <source>Leaky Dispose</source>
        <translation>漏光处理</translation>
    </message>
    <message>
        <location line="-205"/>
        <location line="+63"/>
        <source>Turn On Signel Time(us)</source>
        <translation>开信号时间(us)</translation>
    </message>
    <message>
        <location line="-52"/>
        <location line="+63"/>
        <source>Turn Off Signel Time(us)</source>
        <translation>关信号时间(us)</translation>
    </message>
    <message>
        <location line="-42"/>
        <source>YAG</source>
        <translation>YAG</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+155"/>
        <source>Reverse Pluse Width</source>
        <translation>反转脉宽</translation>
    </message>
    <message>
        <location line="-149"/>
        <source>Enable PWM Signal</source>
        <translation>启用PWM信号</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Fiber</source>
        <translation>光纤</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+47"/>
        <location line="+54"/>
        <source>MO Signal Trun On Time(us)</source>
        <translation>MO信号开启时间(us)</translation>
    </message>
    <message>
        <location line="-90"/>
        <location line="+47"/>
        <location line="+54"/>
        <source>MO Signal Trun Off Time(us)</source>
        <translation>MO信号关闭时间(us)</translation>
    </message>
    <message>
        <location line="-80"/>
        <source>MOPA</source>
        <translation>MOPA</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>UV</source>
        <translation>紫外</translation>
    </message>
</context>
<context>
    <name>MkWidgetLensFile</name>
    <message>
        <location filename="../../app/settings/MkWidgetLensFile.ui" line="+6"/>
        <source>MkWidgetLensFile</source>
        <translation>振镜校正文件</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Computer</source>
        <translation>本机</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+21"/>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Disk drive</source>
        <translation>磁盘</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetLensFile.cpp" line="+99"/>
        <source>Import failed</source>
        <translation>导入失败</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Import failed: %1</source>
        <translation>导入失败：%1</translation>
    </message>
    <message>
        <location line="+36"/>
        <source> success ! </source>
        <translation> 成功！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source> failure !</source>
        <translation> 失败！</translation>
    </message>
</context>
<context>
    <name>MkWidgetLensRatioCalculate</name>
    <message>
        <location filename="../../app/settings/MkWidgetLensRatioCalculate.ui" line="+6"/>
        <source>MkWidgetLensRatioCalculate</source>
        <translation>比例计算</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Preset size(mm)</source>
        <translation>预设尺寸(mm)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Actual size(mm)</source>
        <translation>实际尺寸(mm)</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetLensRatioCalculate.cpp" line="+67"/>
        <source>Ratio correction</source>
        <translation>比例校正</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please enter the preset size or target size.</source>
        <translation>请输入预设尺寸或实际尺寸。</translation>
    </message>
</context>
<context>
    <name>MkWidgetLensSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetLensSet.ui" line="+6"/>
        <source>MkWidgetLensSet</source>
        <translation>振镜设置</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Lens Setting</source>
        <translation>振镜设置</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Working Scope(mm)</source>
        <translation>工作范围(mm)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Lens Wide(mm)</source>
        <translation>场镜范围(mm)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>XY Swap</source>
        <translation>XY互换</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>X</source>
        <translation>X反向</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Y</source>
        <translation>Y反向</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../app/settings/MkWidgetLensSet.cpp" line="+245"/>
        <source>Lens Correction</source>
        <translation>振镜校正</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>X Axis</source>
        <translation>X轴</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Y Axis</source>
        <translation>Y轴</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Bucket</source>
        <translation>桶形</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Slant</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Trapezoid</source>
        <translation>梯形</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Ratio(%）</source>
        <translation>比例(%）</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>X Calculate</source>
        <translation>X计算</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Y Calculate</source>
        <translation>Y计算</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Correction</source>
        <translation>校正</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Red Test</source>
        <translation>红光测试</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Laser Test</source>
        <translation>激光测试</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Import File</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Export File</source>
        <translation>导出文件</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetLensSet.cpp" line="-76"/>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>please readjust lens parameter with the work scope has changed</source>
        <translation>工作范围已改变，请重新调整振镜参数</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Correction file</source>
        <translation>校正文件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>File already exists whether overwrite</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Correction success</source>
        <translation>校正成功</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Correction failure</source>
        <translation>校正失败</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The test was not run: the controller is not connected</source>
        <translation>测试未进行：控制器未连接</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The test was not run: a mark is in progress</source>
        <translation>测试未进行：打标正在进行中</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The test was not run: the working scope gives no figure</source>
        <translation>测试未进行：工作范围得不到测试图形</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>The test ended: %1</source>
        <translation>测试已结束：%1</translation>
    </message>
    <message>
        <location line="-54"/>
        <source>Red Test: the red light traces the figure until Red Test is pressed again</source>
        <translation>红光测试：红光描绘图形，再按红光测试停止</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Laser Test: the figure is being marked</source>
        <translation>激光测试：正在打标图形</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Laser Test: the figure is marked</source>
        <translation>激光测试：图形已打标</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Ratio correction</source>
        <translation>比例校正</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The ratio %1 is outside its range (%2) and was not taken.</source>
        <translation>比例 %1 超出范围（%2），未采用。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>X Ratio Calculate</source>
        <translation>X 比例计算</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Y Ratio Calculate</source>
        <translation>Y 比例计算</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
</context>
<context>
    <name>MkWidgetMarkSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetMarkSet.ui" line="+6"/>
        <source>MkWidgetMarkSet</source>
        <translation>打标设置</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>static_mark</source>
        <translation>静态打标</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>recycle mark</source>
        <translation>循环打标</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>time(ms):</source>
        <translation>时间(ms)：</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>fly_mark</source>
        <translation>飞行打标</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Fly Parameter</source>
        <translation>飞行参数</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Left To Right</source>
        <translation>从左到右</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Right To Left</source>
        <translation>从右到左</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Distance(mm)</source>
        <translation>距离(mm)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Time(us)</source>
        <translation>时间(us)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Trigger Delay</source>
        <translation>触发延时</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Min Trigger Space</source>
        <translation>最小触发间距</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Start Position(mm)</source>
        <translation>起始位置(mm)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Pluse Distance(um/p)</source>
        <translation>脉冲距离(um/p)</translation>
    </message>
</context>
<context>
    <name>MkWidgetNetworkSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetNetworkSet.ui" line="+6"/>
        <source>MkWidgetNetworkSet</source>
        <translation>网络设置</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Auto access</source>
        <translation>自动获取</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>IP:</source>
        <translation>IP：</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Subnet mask:</source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Gateway:</source>
        <translation>网关：</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetNetworkSet.cpp" line="+81"/>
        <location line="+5"/>
        <source>Ruravudizuz</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Whether to modify the network or not</source>
        <translation>是否修改网络</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>failed setting,it&apos;s system don&apos;t support</source>
        <translation>设置失败，系统不支持</translation>
    </message>
</context>
<context>
    <name>MkWidgetPermissionSet</name>
    <message>
        <location filename="../../app/settings/MkWidgetPermissionSet.cpp" line="+230"/>
        <source>The permission file was damaged. It is kept as &quot;System.bad&quot; and has been written anew with the factory permissions: administrators may use every function, the other account types none. Please set the permissions again.</source>
        <translation>权限文件已损坏，已保留为“System.bad”，并已按出厂权限重新写入：管理员可使用全部功能，其他账户类型均不可使用。请重新设置权限。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The password holds a character the panel cannot store. Please use letters, digits, punctuation or Chinese characters.</source>
        <translation>密码含有面板无法保存的字符。请使用字母、数字、标点或汉字。</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>This user name is too long. Please choose a shorter one.</source>
        <translation>用户名过长，请换一个较短的名称。</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkPermissionTable.cpp" line="+50"/>
        <source>Import Font</source>
        <translation>导入字体</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetPermissionSet.ui" line="+7"/>
        <source>MkWidgetPermissionSet</source>
        <translation>用户与权限</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>User List</source>
        <translation>用户列表</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Permission Manager</source>
        <translation>权限管理</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+50"/>
        <source>Administrator</source>
        <translation>管理员</translation>
    </message>
    <message>
        <location line="-49"/>
        <location line="+50"/>
        <source>Operation-1</source>
        <translation>操作员1</translation>
    </message>
    <message>
        <location line="-49"/>
        <location line="+50"/>
        <source>Operation-2</source>
        <translation>操作员2</translation>
    </message>
    <message>
        <location line="-49"/>
        <location line="+50"/>
        <source>Designer</source>
        <translation>设计员</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <location line="+13"/>
        <location filename="../../app/settings/MkWidgetPermissionSet.cpp" line="-31"/>
        <source>Permission</source>
        <translation>权限</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Confirm PassWord</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>PassWord</source>
        <translation>密码</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>AddUser</source>
        <translation>添加用户</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>RemoveUser</source>
        <translation>删除用户</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+14"/>
        <location filename="../../app/settings/MkWidgetPermissionSet.cpp" line="-147"/>
        <location line="+18"/>
        <location line="+29"/>
        <source>Permission Setting</source>
        <translation>权限设置</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkPermissionTable.cpp" line="-6"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New File</source>
        <translation>新文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save File</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>As Save File</source>
        <translation>另存为</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File Manager</source>
        <translation>文件管理</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Edit Shape</source>
        <translation>图元编辑</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QR Code</source>
        <translation>二维码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bar Code</source>
        <translation>条形码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Geometric</source>
        <translation>几何图元</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Matrix</source>
        <translation>矩阵</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mirror</source>
        <translation>镜像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Transform</source>
        <translation>变形</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shape Property</source>
        <translation>图元属性</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pens</source>
        <translation>笔号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fixed Mode</source>
        <translation>固定模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Smooth Factor</source>
        <translation>平滑系数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rounding</source>
        <translation>圆弧化</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark Parame</source>
        <translation>标刻参数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark Speed</source>
        <translation>标刻速度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark Power</source>
        <translation>标刻功率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark Frequency</source>
        <translation>标刻频率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pulse Width</source>
        <translation>脉冲宽度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Assembly Line</source>
        <translation>流水线参数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Trigger Delay</source>
        <translation>触发延时</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Trigger Space</source>
        <translation>触发间距</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Start Position</source>
        <translation>起始位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encode Parame</source>
        <translation>编码器参数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced Parame</source>
        <translation>高级标刻参数</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mark Point Time</source>
        <translation>打点时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open Light Delay</source>
        <translation>开光延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close Light Delay</source>
        <translation>关光延时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Effective Delay</source>
        <translation>有效延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>First Skip Delay</source>
        <translation>首段跳转延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Skip Delay</source>
        <translation>跳转延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Turning Delay</source>
        <translation>拐角延时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Auto Turning Delay</source>
        <translation>拐角延时自适应</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default Pen Parame</source>
        <translation>默认笔参数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Other Mark Mode</source>
        <translation>其他标刻模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Trigger Mode</source>
        <translation>触发模式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Assermbly Line</source>
        <translation>流水线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Laser</source>
        <translation>激光</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lens</source>
        <translation>振镜</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IO</source>
        <translation>IO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Marker</source>
        <translation>标刻</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Continue Mark</source>
        <translation>持续标刻</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Static Mark</source>
        <translation>静态标刻</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fly Mark</source>
        <translation>飞行打标</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Program Trigger</source>
        <translation>软件触发</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark Count</source>
        <translation>标刻个数</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Online Edit</source>
        <translation>在线编辑</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark</source>
        <translation>打标</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <location filename="../../app/settings/MkWidgetPermissionSet.cpp" line="+20"/>
        <source>Only a logged-in administrator may change accounts, account types and permissions.</source>
        <translation>只有已登录的管理员才能修改账户、账户类型和权限。</translation>
    </message>
    <message>
        <location line="+86"/>
        <location line="+70"/>
        <source>The last administrator cannot be removed or given another type.</source>
        <translation>不能删除最后一个管理员，也不能更改其类型。</translation>
    </message>
    <message>
        <location line="-55"/>
        <source>Add User</source>
        <translation>添加用户</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Please enter username or password</source>
        <translation>请输入用户名或密码</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>This user name is not allowed: it may not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;, nor be &quot;AccountGroup&quot; or &quot;Login&quot;.</source>
        <translation>此用户名不可用：不能包含“/”、“\”或“..”，也不能是“AccountGroup”或“Login”。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The current user already exists</source>
        <translation>该用户已存在</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Remove User</source>
        <translation>删除用户</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The logged-in account cannot be removed.</source>
        <translation>不能删除当前登录的账户。</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+4"/>
        <source>PassWord Modify</source>
        <translation>密码修改</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Select modify user</source>
        <translation>请选择要修改的用户</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The user does not exist please reenter</source>
        <translation>该用户不存在，请重新输入</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+5"/>
        <location line="+3"/>
        <location line="+7"/>
        <source>Password Modify</source>
        <translation>密码修改</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Please re-enter the old password</source>
        <translation>请重新输入旧密码</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The password is not consistent, please re-enter</source>
        <translation>两次输入的密码不一致，请重新输入</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Modify Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Modify success</source>
        <translation>修改成功</translation>
    </message>
    <message>
        <location line="-174"/>
        <source>The change was not stored: %1 could not be written (the disk may be full). The page shows what the file holds.</source>
        <translation>更改未保存：无法写入 %1（磁盘可能已满）。页面显示的是文件中的内容。</translation>
    </message>
</context>
<context>
    <name>MkWidgetSetting</name>
    <message>
        <location filename="../../app/settings/MkWidgetSetting.ui" line="+6"/>
        <source>MkWidgetSetting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Assembly line</source>
        <translation>流水线</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Mark</source>
        <translation>打标</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Laser</source>
        <translation>激光</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Lens</source>
        <translation>振镜</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>IO</source>
        <translation>IO</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Permission</source>
        <translation>权限</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>System</source>
        <translation>系统</translation>
    </message>
</context>
</TS>
