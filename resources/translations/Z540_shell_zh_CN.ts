<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkFileCopyEngine</name>
    <message>
        <source>nothing may be written in %1</source>
        <translation>不能在 %1 中写入</translation>
    </message>
    <message>
        <source>nothing may be removed from %1</source>
        <translation>不能从 %1 中删除</translation>
    </message>
    <message>
        <source>only font files are imported</source>
        <translation>只导入字体文件</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a name to paste</source>
        <translation>“%1”不是可粘贴的名称</translation>
    </message>
    <message>
        <source>a linked folder is not pasted</source>
        <translation>链接的文件夹不会被粘贴</translation>
    </message>
    <message>
        <source>a folder is not pasted into itself</source>
        <translation>文件夹不能粘贴到其自身中</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made: %2</source>
        <translation>无法创建文件夹 %1：%2</translation>
    </message>
    <message>
        <source>a file has its name in %1</source>
        <translation>%1 中已有同名文件</translation>
    </message>
    <message>
        <source>the file is gone</source>
        <translation>文件已不存在</translation>
    </message>
    <message>
        <source>copied, but the source cannot be removed: %1</source>
        <translation>已复制，但无法删除源文件：%1</translation>
    </message>
    <message>
        <source>no file can be made in %1: %2</source>
        <translation>无法在 %1 中创建文件：%2</translation>
    </message>
    <message>
        <source>the copy has %1 of the %2 bytes</source>
        <translation>副本只有 %2 字节中的 %1 字节</translation>
    </message>
    <message>
        <source>the copy does not read back as the source</source>
        <translation>副本读回的内容与源文件不同</translation>
    </message>
    <message>
        <source>the source ended after %1 bytes</source>
        <translation>源文件在 %1 字节后结束</translation>
    </message>
</context>
<context>
    <name>MkStartup</name>
    <message>
        <location filename="../../app/shell/MkStartup.cpp" line="+267"/>
        <source>lens.ctf is damaged: press &quot;Correction&quot; on the lens page to write it again.</source>
        <translation>lens.ctf 已损坏：请在镜头页面按“校正”重新生成。</translation>
    </message>
    <message>
        <location line="-76"/>
        <source>The template file %1 was damaged: the factory templates are in use (kept as %1.bad).</source>
        <translation>模板文件 %1 已损坏：正在使用出厂模板（原文件保存为 %1.bad）。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The template file %1 is damaged and could not be put aside: the factory templates are in use.</source>
        <translation>模板文件 %1 已损坏且无法移开：正在使用出厂模板。</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>%1 values from %2 could not be kept on the disk (%3): they were not answered &quot;ok&quot;, and the device may send them again.</source>
        <translation>来自 %2 的 %1 个值无法保存到磁盘（%3）：未回复“ok”，设备可能会重新发送。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>When the program last stopped, an untitled job held %1 values its devices sent and were answered &quot;ok&quot;: no job file holds them; they are kept in %2.</source>
        <translation>程序上次停止时，一个未命名的作业持有 %1 个设备发送并已回复“ok”的值：没有作业文件保存它们；它们保存在 %2 中。</translation>
    </message>
</context>
<context>
    <name>MkWidgetClosingSave</name>
    <message>
        <location filename="../../app/shell/MkWidgetClosingSave.ui" line="+6"/>
        <source>Closing</source>
        <translation>正在关闭</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The program ends once the job is saved.</source>
        <translation>作业保存完毕后程序即关闭。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Saving the job: %p%</source>
        <translation>正在保存作业：%p%</translation>
    </message>
</context>
<context>
    <name>MkWidgetFileManager</name>
    <message>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="+504"/>
        <source>Fonts are imported into the font folder only.</source>
        <translation>字体只能导入到字体文件夹。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be changed here: files are written only in the mark-file folder, the font folder and on removable drives.</source>
        <translation>此处不能修改：只能在打标文件文件夹、字体文件夹和移动存储设备中写入文件。</translation>
    </message>
    <message>
        <location line="-300"/>
        <source>%1 exists. Replace it?</source>
        <translation>%1 已存在。是否替换？</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <location line="+536"/>
        <source>Only font files (.ttf, .ttc, .shx) are imported.</source>
        <translation>只能导入字体文件（.ttf、.ttc、.shx）。</translation>
    </message>
    <message>
        <location filename="../../app/shell/MkWidgetFileManager.ui" line="+6"/>
        <source>MkWidgetFileManager</source>
        <translation>文件管理器</translation>
    </message>
    <message>
        <location line="+22"/>
        <source> Title</source>
        <translation> 标题</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>New Name:</source>
        <translation>新名称：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+99"/>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="-535"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="-73"/>
        <source>Drives:</source>
        <translation>驱动器：</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File:</source>
        <translation>文件：</translation>
    </message>
    <message>
        <location line="+27"/>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="+419"/>
        <source>Create Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="+33"/>
        <location line="+15"/>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="+63"/>
        <location line="+5"/>
        <location line="+25"/>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="-56"/>
        <location line="+38"/>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Up Level</source>
        <translation>上一级</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="-712"/>
        <location line="+6"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="+668"/>
        <location line="+27"/>
        <location line="+11"/>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>title</source>
        <translation>标题</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Current File:</source>
        <translation>当前文件：</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>File Name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Position:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Go To</source>
        <translation>转到</translation>
    </message>
    <message>
        <location filename="../../app/shell/MkWidgetFileManager.cpp" line="-713"/>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+1"/>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location line="+1"/>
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
        <location line="+300"/>
        <source>import font</source>
        <translation>导入字体</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>The drive of %1 is gone: nothing is saved until you choose a folder.</source>
        <translation>%1 所在的驱动器已移除：请重新选择文件夹，之前不会保存任何内容。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder %1 is gone: nothing is saved until you choose a folder.</source>
        <translation>文件夹 %1 已不存在：请重新选择文件夹，之前不会保存任何内容。</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>please enter password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>A name may not be empty, &quot;.&quot; or &quot;..&quot;, nor hold &quot;/&quot;, &quot;\&quot; or control characters.</source>
        <translation>名称不能为空，不能是“.”或“..”，也不能包含“/”、“\”或控制字符。</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>NewFolder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+2"/>
        <source>Delete File</source>
        <translation>删除文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure you want to delete this file completely?</source>
        <translation>确定要彻底删除此文件吗？</translation>
    </message>
    <message>
        <location line="+125"/>
        <source>%1 file(s) or folder(s) could not be pasted; their sources are kept.</source>
        <translation>有 %1 个文件或文件夹未能粘贴，其源文件均已保留。</translation>
    </message>
    <message>
        <location line="-56"/>
        <source>This file holds the program&apos;s accounts, rights or settings: it is not copied or moved.</source>
        <translation>此文件保存程序的账户、权限或设置：不能复制或移动。</translation>
    </message>
    <message>
        <source>%1 cannot be renamed.</source>
        <translation>无法重命名 %1。</translation>
    </message>
    <message>
        <source>%1 is already there: %2 is renamed to %3.</source>
        <translation>%1 已存在：%2 已重命名为 %3。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>and %1 more (see the log)</source>
        <translation>另有 %1 个（见日志）</translation>
    </message>
    <message>
        <source>it is not in a font folder</source>
        <translation>它不在字体文件夹中</translation>
    </message>
    <message>
        <source>%1 is imported: the text editor offers %2.</source>
        <translation>%1 已导入：文本编辑器提供 %2。</translation>
    </message>
    <message>
        <source>it is not an SHX font, or it is damaged</source>
        <translation>它不是 SHX 字体，或已损坏</translation>
    </message>
    <message>
        <source>%1 is imported.</source>
        <translation>%1 已导入。</translation>
    </message>
    <message>
        <source>%1 is not imported: %2.</source>
        <translation>%1 未导入：%2。</translation>
    </message>
</context>
<context>
    <name>MkWidgetLog</name>
    <message>
        <location filename="../../app/shell/MkWidgetLog.ui" line="+6"/>
        <source>MkWidgetLog</source>
        <translation>日志</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Clean</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>MkWidgetLogin</name>
    <message>
        <location filename="../../app/shell/MkWidgetLogin.ui" line="+6"/>
        <source>MkWdigetLogin</source>
        <translation>用户登录</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Users login</source>
        <translation>用户登录</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Administrator</source>
        <translation>管理员</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Operator-1</source>
        <translation>操作员1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Operator-2</source>
        <translation>操作员2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Designer</source>
        <translation>设计员</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>PassWord</source>
        <translation>密码</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../../app/shell/MkWidgetLogin.cpp" line="+107"/>
        <source>Password Error</source>
        <translation>密码错误</translation>
    </message>
</context>
<context>
    <name>MkWidgetMark</name>
    <message>
        <location filename="../../app/shell/MkWidgetMark.ui" line="+6"/>
        <source>MkWidgetMark</source>
        <translation>打标</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Set aside</source>
        <translation>搁置</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Mark total</source>
        <translation>打标总数</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Mark time(ms)</source>
        <translation>打标时间(ms)</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Leaky count</source>
        <translation>漏打数</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Focusing</source>
        <translation>对焦</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Assist focus(%):</source>
        <translation>辅助对焦(%)：</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Trigger delay(ms)</source>
        <translation>触发延时(ms)</translation>
    </message>
    <message>
        <location line="+17"/>
        <location filename="../../app/shell/MkWidgetMark.cpp" line="+642"/>
        <location line="+139"/>
        <source>Start Mark</source>
        <translation>开始打标</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Staic Mark</source>
        <translation>静态打标</translation>
    </message>
    <message>
        <location line="+12"/>
        <location filename="../../app/shell/MkWidgetMark.cpp" line="-157"/>
        <location line="+8"/>
        <location line="+147"/>
        <source>Mark</source>
        <translation>打标</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../app/shell/MkWidgetMark.cpp" line="-443"/>
        <location line="+108"/>
        <location line="+246"/>
        <location line="+90"/>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Simulation</source>
        <translation>模拟</translation>
    </message>
    <message>
        <location filename="../../app/shell/MkWidgetMark.cpp" line="-444"/>
        <location line="+137"/>
        <location line="+15"/>
        <location line="+291"/>
        <location line="+1"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="-360"/>
        <source>Set aside, not marked: %1</source>
        <translation>已搁置，未打标：%1</translation>
    </message>
    <message>
        <location line="+131"/>
        <location line="+230"/>
        <source>Stop Mark</source>
        <translation>停止打标</translation>
    </message>
    <message>
        <location line="-80"/>
        <source>Controller connected</source>
        <translation>控制器已连接</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Controller not connected</source>
        <translation>控制器未连接</translation>
    </message>
    <message>
        <location filename="../../app/shell/MkWidgetMark.ui" line="-196"/>
        <source>Whole job</source>
        <translation>整个作业</translation>
    </message>
    <message>
        <location filename="../../app/shell/MkWidgetMark.cpp" line="+13"/>
        <source>Only the selected items will be marked: %1 of %2</source>
        <translation>只标记选中的对象：共 %2 个中的 %1 个</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Checking the marking field: %p%</source>
        <translation>正在检查打标范围：%p%</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Preparing the job: %p%</source>
        <translation>正在准备作业：%p%</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Marking: waiting for the controller</source>
        <translation>正在打标：等待控制器完成</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Saving the job: %p%</source>
        <translation>正在保存作业：%p%</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sending the job: %p%</source>
        <translation>正在发送作业：%p%</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Preparing the job</source>
        <translation>正在准备作业</translation>
    </message>
    <message>
        <location line="-534"/>
        <source>Taking the job over: %p%</source>
        <translation>正在接收作业：%p%</translation>
    </message>
    <message>
        <source>The serial number stays at its end %1: later marks repeat it.</source>
        <translation>序列号已停在终止值 %1：之后的打标都将重复此号。</translation>
    </message>
    <message>
        <source>The serial numbers stay at their ends %1: later marks repeat them.</source>
        <translation>序列号已停在终止值 %1：之后的打标都将重复这些号码。</translation>
    </message>
</context>
<context>
    <name>MkWidgetNotice</name>
    <message>
        <location filename="../../app/shell/MkWidgetNotice.ui" line="+6"/>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Please read</source>
        <translation>请阅读</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>In the system&apos;s words:</source>
        <translation>系统给出的原因：</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>MkWidgetSimulationMarking</name>
    <message>
        <location filename="../../app/shell/MkWidgetSimulationMarking.ui" line="+6"/>
        <source>MkWidgetSimulationMarking</source>
        <translation>模拟打标</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>back</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>speed：</source>
        <translation>速度：</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>draw connect line</source>
        <translation>画连接线</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>play</source>
        <translation>播放</translation>
    </message>
</context>
<context>
    <name>MkWidgetStartup</name>
    <message>
        <location filename="../../app/shell/MkWidgetStartup.ui" line="+26"/>
        <source>MkWidgetStartup</source>
        <translation>启动</translation>
    </message>
</context>
<context>
    <name>Z540</name>
    <message>
        <location filename="../../app/shell/Z540.cpp" line="+460"/>
        <source>(touch to close)</source>
        <translation>（触摸关闭）</translation>
    </message>
    <message>
        <source>This account may not save the document: its changes will be lost. Close without saving?</source>
        <translation type="vanished">此账户无权保存文档：其更改将会丢失。是否不保存并关闭？</translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation type="vanished">不保存</translation>
    </message>
    <message>
        <location line="-268"/>
        <source>load about set</source>
        <translation>加载关于设置</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>load assembly line set</source>
        <translation>加载流水线设置</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>load io set</source>
        <translation>加载IO设置</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>load laser set</source>
        <translation>加载激光设置</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>load mark set</source>
        <translation>加载打标设置</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>load lens set</source>
        <translation>加载镜头设置</translation>
    </message>
    <message>
        <source>The document could not be saved (%1): serial numbers marked since the last save would be marked again after a restart. Marking has stopped; the next Mark saves first.</source>
        <translation type="vanished">文档无法保存（%1）：重启后，自上次保存以来已打标的序列号将被再次打标。打标已停止；下次打标前将先保存。</translation>
    </message>
    <message>
        <source>Not marked: %1, and this account may not save the job: the next start would mark its numbers again. Open the file again, or have the job saved by an account that may save files.</source>
        <translation type="vanished">未标刻：%1，且此账户不能保存作业：下次启动后会再次标刻这些序号。请重新打开文件，或让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <source>save file</source>
        <translation type="vanished">保存文件</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="vanished">取消</translation>
    </message>
    <message>
        <source>Save the job.</source>
        <translation type="vanished">请保存作业。</translation>
    </message>
    <message>
        <source>Undo the change, or have the job saved by an account that may save files.</source>
        <translation type="vanished">请撤销该更改，或让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <source>Have the job saved by an account that may save files.</source>
        <translation type="vanished">请让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <source>Open the job again, or save it.</source>
        <translation type="vanished">请重新打开作业，或保存作业。</translation>
    </message>
    <message>
        <source>Open the job again, or have it saved by an account that may save files.</source>
        <translation type="vanished">请重新打开作业，或让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <source>Undo the change, open the job again, or have it saved by an account that may save files.</source>
        <translation type="vanished">请撤销该更改、重新打开作业，或让有保存文件权限的账户保存作业。</translation>
    </message>
    <message>
        <source>The next Mark tries again.</source>
        <translation type="vanished">下次打标时将再次尝试。</translation>
    </message>
    <message>
        <source>%1. Nothing was sent and marking has stopped. %2</source>
        <translation type="vanished">%1。未发送任何内容，打标已停止。%2</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>Mark</source>
        <translation>打标</translation>
    </message>
    <message>
        <source>The next Mark saves first.</source>
        <translation type="vanished">下次打标前将先保存。</translation>
    </message>
    <message>
        <source>The job was marked and its numbers are stored, but the document could not be saved: %1. Marking has stopped. %2</source>
        <translation type="vanished">作业已打标，序号已保存，但文档无法保存：%1。打标已停止。%2</translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="vanished">保存</translation>
    </message>
    <message>
        <source>Not marked: %1. %2</source>
        <translation type="vanished">未打标：%1。%2</translation>
    </message>
    <message>
        <source>Not marked: %1, and this account may not save the job: the next start would mark its numbers again. %2</source>
        <translation type="vanished">未打标：%1，且此账户不能保存作业：下次启动后会再次标刻这些序号。%2</translation>
    </message>
    <message>
        <source>Not save</source>
        <translation type="vanished">不保存</translation>
    </message>
    <message>
        <location line="+107"/>
        <source>Log in</source>
        <translation>登录</translation>
    </message>
</context>
<context>
    <name>Z540Class</name>
    <message>
        <location filename="../../app/shell/Z540.ui" line="+7"/>
        <source>Z540</source>
        <translation>Z540</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>File Name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>33</source>
        <translation>33</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>&amp;Marking</source>
        <translation>打标(&amp;M)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Editor</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Setings</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Object &amp;List</source>
        <translation>对象列表(&amp;L)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Property</source>
        <translation>属性(&amp;P)</translation>
    </message>
</context>
</TS>
