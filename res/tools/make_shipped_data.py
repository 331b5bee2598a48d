#!/usr/bin/env python3
"""Writes the data shipped beside the program into res/data/:

- the twelve system quota libraries (Tarvello9.xml is the default one), all made from the one
  item table below, priced with each region's labour and material factors;
- DetailListDesc.xml, the bill notes;
- the label bitmaps Icon_Area.bmp, icon_Pen_back.bmp and icon_Pen_back2.bmp.

The files are committed; the build only copies them. Run it again after changing a table:

    python3 res/tools/make_shipped_data.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(HERE), "data")

# Room-type codes as the amount lines store them.
MASTER, LIVING, KITCHEN, BATH, BALCONY, CUSTOM, SECOND = 1, 2, 3, 4, 5, 6, 7
ROOM_NAMES = ["主卧", "客厅", "厨房", "卫生间", "阳台", "自定义", "次卧"]  # codes 1 to 7
BEDROOMS = (MASTER, SECOND)
DRY_ROOMS = (MASTER, SECOND, LIVING, CUSTOM)

# Regions of the catalogue: file id, name, labour factor, material factor.
REGIONS = [
    ("Tarvello9", "默认", 1.00, 1.00),
    ("Tarvello2", "广东", 1.10, 1.03),
    ("Tarvello3", "北京", 1.25, 1.08),
    ("Tarvello4", "上海", 1.28, 1.10),
    ("Tarvello5", "河北", 0.85, 0.96),
    ("Tarvello6", "湖北", 0.92, 0.97),
    ("Tarvello7", "山东", 0.90, 0.97),
    ("Tarvello8", "四川", 0.93, 0.98),
    ("Tarvello0", "湖南", 0.90, 0.97),
    ("Tarvello10", "江苏", 1.08, 1.02),
    ("Tarvello11", "山西", 0.84, 0.95),
    ("Tarvello12", "浙江", 1.15, 1.04),
]

# ------------------------------------------------------------------ materials
# key: (classify, name, model, unit, price at the default level, brand, remark)
MATERIALS = {
    # 泥工
    "cement": ("泥工", "水泥", "P.O 42.5", "袋", 28.0, "海峰", "50kg/袋"),
    "sand": ("泥工", "河沙", "中沙", "袋", 9.0, "", "约25kg/袋"),
    "tile_glue": ("泥工", "瓷砖胶", "C1TE", "袋", 48.0, "固诺", "20kg/袋"),
    "grout": ("泥工", "填缝剂", "彩色", "kg", 6.5, "固诺", ""),
    "ceramsite": ("泥工", "陶粒", "10-20mm", "方", 260.0, "", "回填用"),
    "brick": ("泥工", "轻质砖", "600×200×120", "块", 6.8, "", "加气块"),
    "waterproof": ("泥工", "防水涂料", "JS-II型", "kg", 16.0, "禹丰", "柔性"),
    "mesh": ("泥工", "防裂网格布", "宽1m", "㎡", 2.5, "", ""),
    # 水工
    "ppr20": ("水工", "PPR给水管", "DN20", "m", 11.0, "康力", "冷热通用"),
    "ppr_fit": ("水工", "PPR管件", "DN20", "个", 4.5, "康力", "弯头三通等"),
    "pvc50": ("水工", "PVC排水管", "Φ50", "m", 16.0, "联丰", ""),
    "pvc_fit": ("水工", "PVC管件", "Φ50", "个", 6.0, "联丰", ""),
    "pipe_wrap": ("水工", "隔音棉", "10mm", "㎡", 18.0, "", "包管用"),
    # 电工
    "bv25": ("电工", "铜芯电线", "BV2.5", "m", 2.6, "金环", "国标"),
    "bv4": ("电工", "铜芯电线", "BV4", "m", 4.2, "金环", "国标"),
    "conduit": ("电工", "PVC电线管", "Φ20", "m", 2.2, "联丰", "阻燃"),
    "box": ("电工", "接线底盒", "86型", "个", 2.5, "联丰", ""),
    "cat5": ("电工", "网络线", "超五类", "m", 2.8, "通达", ""),
    "coax": ("电工", "电视线", "SYWV-75-5", "m", 3.2, "通达", ""),
    "tape": ("电工", "绝缘胶布", "", "卷", 3.0, "", ""),
    "ground": ("电工", "等电位端子箱", "", "个", 35.0, "", ""),
    # 木工
    "gypsum": ("木工", "纸面石膏板", "9.5mm", "张", 34.0, "泰石", "1200×2400"),
    "keel": ("木工", "轻钢龙骨", "50系列", "m", 6.5, "泰石", ""),
    "wood_keel": ("木工", "木龙骨", "30×40", "m", 3.6, "", "防火处理"),
    "screws": ("木工", "自攻螺钉", "", "盒", 12.0, "", ""),
    "board": ("木工", "细木工板", "18mm", "张", 145.0, "森桥", "E0级"),
    "nails": ("木工", "钢钉", "", "盒", 10.0, "", ""),
    # 油工
    "putty": ("油工", "耐水腻子", "", "kg", 1.6, "美居", ""),
    "primer": ("油工", "墙固", "", "kg", 7.0, "美居", "界面剂"),
    "sandpaper": ("油工", "砂纸", "240目", "张", 0.8, "", ""),
    "masking": ("油工", "美纹纸", "", "卷", 4.0, "", ""),
    "varnish": ("油工", "木器清漆", "", "kg", 55.0, "华丽", ""),
    # 辅材
    "bags": ("辅材", "编织袋", "", "个", 1.0, "", ""),
    "film": ("辅材", "保护膜", "", "㎡", 3.0, "", ""),
    "glue": ("辅材", "玻璃胶", "中性", "支", 18.0, "", "防霉"),
    "expansion": ("辅材", "膨胀螺栓", "M8", "个", 1.2, "", ""),
    "cleaning": ("辅材", "清洁用品", "", "项", 30.0, "", ""),
    # 主材
    "tile800": ("主材", "抛釉地砖", "800×800", "㎡", 125.0, "蓝翔", "一级品"),
    "tile300": ("主材", "防滑地砖", "300×300", "㎡", 68.0, "蓝翔", "哑光"),
    "walltile": ("主材", "釉面墙砖", "300×600", "㎡", 78.0, "蓝翔", ""),
    "skirting_tile": ("主材", "瓷砖踢脚线", "100×800", "m", 22.0, "蓝翔", ""),
    "threshold": ("主材", "大理石门槛石", "宽200mm", "m", 120.0, "", "含磨边"),
    "sill": ("主材", "大理石窗台板", "宽250mm", "m", 150.0, "", "含磨边"),
    "waterbar": ("主材", "大理石挡水条", "宽40mm", "m", 80.0, "", ""),
    "woodfloor": ("主材", "实木复合地板", "15mm", "㎡", 198.0, "森桥", "含踢脚线外"),
    "underlay": ("主材", "防潮地垫", "3mm", "㎡", 6.0, "", ""),
    "wood_skirting": ("主材", "实木踢脚线", "80mm", "m", 32.0, "森桥", ""),
    "door": ("主材", "实木复合套装门", "含门套五金", "樘", 1850.0, "木匠坊", "含门套双包"),
    "slide_door": ("主材", "钛镁合金推拉门", "1.2mm", "㎡", 420.0, "亮途", "钢化玻璃"),
    "wardrobe": ("主材", "定制衣柜", "颗粒板", "㎡", 780.0, "木匠坊", "投影面积"),
    "cabinet": ("主材", "鞋柜", "颗粒板", "㎡", 720.0, "木匠坊", "投影面积"),
    "alu_ceiling": ("主材", "铝扣板吊顶", "300×300", "㎡", 115.0, "亮途", "含龙骨"),
    "latex": ("主材", "乳胶漆", "环保型", "L", 42.0, "美居", "5L/桶"),
    "exterior": ("主材", "外墙涂料", "弹性", "kg", 22.0, "美居", ""),
    "wallcloth": ("主材", "无缝墙布", "", "㎡", 68.0, "锦纹", ""),
    "toilet": ("主材", "坐便器", "连体", "套", 1680.0, "澜石", "含角阀软管"),
    "basin": ("主材", "浴室柜", "80cm", "套", 1900.0, "澜石", "含龙头"),
    "shower": ("主材", "淋浴花洒", "恒温", "套", 1280.0, "澜石", ""),
    "drain": ("主材", "防臭地漏", "不锈钢", "个", 95.0, "澜石", ""),
    "sink": ("主材", "厨房水槽", "双槽", "套", 880.0, "澜石", "含龙头"),
    "heater": ("主材", "风暖浴霸", "", "台", 980.0, "暖洋", ""),
    "hardware": ("主材", "卫浴五金挂件", "六件套", "套", 460.0, "澜石", ""),
    "panel": ("主材", "开关插座面板", "86型", "个", 28.0, "鸿光", ""),
    "lamp": ("主材", "LED灯具", "", "个", 0.0, "", "业主自购"),
    "water_heater": ("主材", "燃气热水器", "16L", "台", 2600.0, "暖洋", ""),
    "media_box": ("主材", "弱电箱", "多媒体", "个", 180.0, "鸿光", ""),
    "plaster": ("泥工", "粉刷石膏", "", "kg", 1.1, "泰石", ""),
    "tatami": ("主材", "榻榻米地台", "颗粒板", "㎡", 980.0, "木匠坊", "含升降桌"),
    "kitchen_cabinet": ("主材", "整体橱柜", "石英石台面", "m", 1800.0, "木匠坊", "地柜加吊柜"),
}


def mat(key, num, selected=True):
    return (key, num, selected)


# ------------------------------------------------------------------ amount lines
def line(serial, **coefficients):
    return (serial, coefficients)


def rooms(codes, **coefficients):
    """The default line and one line per room type in `codes`, all with the same coefficients."""
    return [line(0, **coefficients)] + [line(code, **coefficients) for code in codes]


FLOOR = {"Area": 1}
WALL = {"LaterArea": 1}
WALL_AND_CEILING = {"LaterArea": 1, "Area": 1}
SKIRTING = {"perimeter": 1, "DoorWidth": -1}

# ------------------------------------------------------------------ items
# Each category: (name, trade, labour profit, main profit, auxiliary profit, items)
# Each item: (name, unit, description, loss, labour, materials, amount lines)
CATEGORIES = [
    ("拆除工程", "拆除", 0.15, 0.08, 0.10, [
        ("拆除墙体(240墙)", "㎡", "人工拆除砖墙，渣土装袋堆放至指定地点；不含外运。", 0.00, 65.0,
         [mat("bags", 2)], []),
        ("拆除墙体(120墙)", "㎡", "人工拆除砖墙，渣土装袋堆放至指定地点；不含外运。", 0.00, 42.0,
         [mat("bags", 1.2)], []),
        ("铲除墙面原有涂层", "㎡", "铲除原墙面腻子及涂料至基层，洒水湿润后铲净。", 0.00, 8.0,
         [mat("bags", 0.1)], [line(0, **WALL)]),
        ("拆除原有地砖", "㎡", "人工拆除地砖及结合层，不伤楼板及预埋管线。", 0.00, 28.0,
         [mat("bags", 0.8)], [line(0, **FLOOR)]),
        ("拆除原有墙砖", "㎡", "人工拆除墙砖及结合层，不伤墙体。", 0.00, 30.0,
         [mat("bags", 0.8)], [line(0, **WALL)]),
        ("拆除原有吊顶", "㎡", "拆除原吊顶面板及龙骨，废料分类堆放。", 0.00, 18.0,
         [mat("bags", 0.3)], [line(0, **FLOOR)]),
        ("拆除旧门及门套", "樘", "拆除旧门扇、门套及五金，保护周边墙面。", 0.00, 60.0,
         [], [line(0, DoorCount=1)]),
        ("拆除垃圾清运", "项", "拆除垃圾装车外运至物业指定地点，按车计。", 0.00, 650.0,
         [], [line(0, constant=1)]),
    ]),
    ("水电工程", "水电", 0.20, 0.10, 0.15, [
        ("强电布线(BV2.5)", "m", "BV2.5铜芯线穿阻燃PVC管暗敷，横平竖直，强弱电间距不小于300mm。", 0.05, 9.0,
         [mat("bv25", 3), mat("conduit", 1.05), mat("tape", 0.02)],
         rooms((MASTER, SECOND, LIVING, KITCHEN, BATH, CUSTOM), Area=3)),
        ("空调专线(BV4)", "m", "BV4铜芯线穿管暗敷，空调回路单独设置。", 0.05, 10.0,
         [mat("bv4", 3), mat("conduit", 1.05)],
         [line(0, constant=15), line(MASTER, constant=12), line(SECOND, constant=12), line(LIVING, constant=18)]),
        ("网络线布线", "m", "超五类网线穿管暗敷，两端留足余量并标记。", 0.05, 7.0,
         [mat("cat5", 1.05), mat("conduit", 1.05)],
         [line(0, constant=15), line(MASTER, constant=15), line(SECOND, constant=15), line(LIVING, constant=15)]),
        ("电视线布线", "m", "电视线穿管暗敷，中间不得有接头。", 0.05, 7.0,
         [mat("coax", 1.05), mat("conduit", 1.05)], [line(0, constant=15), line(LIVING, constant=15)]),
        ("开关插座底盒安装", "个", "86型底盒预埋，盒口与墙面平齐，位置按图定位。", 0.03, 8.0,
         [mat("box", 1), mat("cement", 0.02)],
         rooms((MASTER, SECOND, LIVING, KITCHEN, BATH), Area=0.5, constant=1)),
        ("砖墙开槽", "m", "机械开槽，槽深不超过墙厚三分之一，管线封槽后挂网防裂。", 0.00, 12.0,
         [mat("mesh", 0.3), mat("cement", 0.03), mat("sand", 0.1)], [line(0, Area=1.2)]),
        ("给水管改造(PPR)", "m", "PPR管热熔连接，冷热水管左热右冷，管卡间距不大于600mm。", 0.05, 25.0,
         [mat("ppr20", 1), mat("ppr_fit", 0.8)],
         [line(0, constant=8), line(KITCHEN, constant=8), line(BATH, constant=12), line(BALCONY, constant=4)]),
        ("排水管改造(PVC)", "m", "PVC排水管胶粘连接，横管坡度不小于2%。", 0.05, 30.0,
         [mat("pvc50", 1), mat("pvc_fit", 0.6)],
         [line(0, constant=3), line(KITCHEN, constant=3), line(BATH, constant=5), line(BALCONY, constant=3)]),
        ("水管打压试验", "项", "给水管0.8MPa打压30分钟，压降不大于0.05MPa。", 0.00, 80.0,
         [], [line(0, constant=1), line(KITCHEN, constant=1), line(BATH, constant=1)]),
        ("等电位连接", "项", "卫生间局部等电位端子箱安装及连接。", 0.00, 120.0,
         [mat("ground", 1), mat("bv4", 8)], [line(0, constant=1), line(BATH, constant=1)]),
        ("弱电箱安装", "项", "多媒体弱电箱嵌墙安装，网络电视线路集中接入。", 0.00, 80.0,
         [mat("media_box", 1)], []),
        ("配电箱改造", "项", "更换空气开关并分回路，漏电保护器必装。", 0.00, 350.0,
         [mat("tape", 1)], []),
        ("燃气热水器安装", "台", "热水器挂装、进出水及烟管连接，燃气接驳由燃气公司负责。", 0.00, 220.0,
         [mat("expansion", 4), mat("water_heater", 1)], []),
    ]),
    ("泥工工程", "泥工", 0.20, 0.08, 0.15, [
        ("卫生间防水处理", "㎡", "JS防水涂料涂刷两遍，地面满刷，淋浴区墙面高1800mm，其余墙面上翻300mm。", 0.05, 22.0,
         [mat("waterproof", 2.2)],
         [line(0, Area=1, perimeter=0.3), line(BATH, Area=1, perimeter=0.3, constant=3)]),
        ("厨房防水处理", "㎡", "JS防水涂料涂刷两遍，墙面上翻300mm。", 0.05, 22.0,
         [mat("waterproof", 2.0)], [line(0, Area=1, perimeter=0.3), line(KITCHEN, Area=1, perimeter=0.3)]),
        ("阳台防水处理", "㎡", "JS防水涂料涂刷两遍，墙面上翻300mm。", 0.05, 22.0,
         [mat("waterproof", 2.0)], [line(0, Area=1, perimeter=0.3), line(BALCONY, Area=1, perimeter=0.3)]),
        ("闭水试验", "项", "蓄水20mm以上静置48小时，楼下无渗漏为合格。", 0.00, 100.0,
         [], [line(0, constant=1), line(BATH, constant=1)]),
        ("卫生间地面回填", "㎡", "陶粒回填沉箱，上铺水泥砂浆保护层。", 0.05, 35.0,
         [mat("ceramsite", 0.3), mat("cement", 0.3), mat("sand", 1.2)], [line(0, **FLOOR), line(BATH, **FLOOR)]),
        ("地面找平", "㎡", "1:3水泥砂浆找平，厚度30mm以内，平整度每2m误差不大于3mm。", 0.05, 20.0,
         [mat("cement", 0.35), mat("sand", 1.5)], rooms((MASTER, SECOND, CUSTOM), **FLOOR)),
        ("铺地砖(800×800)", "㎡", "瓷砖胶或水泥砂浆铺贴，留缝均匀，空鼓率不大于5%。", 0.05, 45.0,
         [mat("cement", 0.3), mat("sand", 1.2), mat("grout", 0.2), mat("tile800", 1)],
         rooms((LIVING,), **FLOOR)),
        ("铺地砖(300×300防滑)", "㎡", "水泥砂浆铺贴，坡向地漏，不积水。", 0.05, 48.0,
         [mat("cement", 0.3), mat("sand", 1.2), mat("grout", 0.2), mat("tile300", 1)],
         rooms((KITCHEN, BATH, BALCONY), **FLOOR)),
        ("墙面铺瓷砖(300×600)", "㎡", "瓷砖胶薄贴，阳角45度磨边拼角，横平竖直。", 0.05, 55.0,
         [mat("tile_glue", 0.25), mat("grout", 0.2), mat("walltile", 1)],
         rooms((KITCHEN, BATH), **WALL)),
        ("铺瓷砖踢脚线", "m", "与地砖同色铺贴，出墙厚度一致。", 0.05, 12.0,
         [mat("cement", 0.03), mat("skirting_tile", 1)], rooms((LIVING,), **SKIRTING)),
        ("大理石门槛石", "m", "水泥砂浆铺贴，高出卫生间地面10mm作挡水。", 0.02, 45.0,
         [mat("cement", 0.05), mat("threshold", 1)],
         [line(0, DoorWidth=1), line(KITCHEN, DoorWidth=1), line(BATH, DoorWidth=1)]),
        ("大理石挡水条", "m", "淋浴区挡水条安装，底部打胶密封。", 0.02, 40.0,
         [mat("glue", 0.2), mat("waterbar", 1)], [line(0, constant=1.2), line(BATH, constant=1.2)]),
        ("大理石窗台板", "m", "窗台板铺贴，找平后水泥砂浆粘贴，外沿出墙20mm。", 0.02, 45.0,
         [mat("cement", 0.05), mat("sill", 1)],
         rooms((MASTER, SECOND, LIVING), WindowPerimeter=0.25)),
        ("包下水管", "根", "轻质砖或水泥板包管，内包隔音棉，预留检修口。", 0.05, 180.0,
         [mat("brick", 12), mat("cement", 0.5), mat("sand", 2), mat("pipe_wrap", 1.5)],
         [line(0, constant=1), line(KITCHEN, constant=1), line(BATH, constant=1)]),
        ("砌墙(轻质砖120墙)", "㎡", "轻质砖专用砂浆砌筑，与原墙植筋拉结，两面挂网。", 0.05, 55.0,
         [mat("brick", 8.5), mat("cement", 0.3), mat("sand", 1.0), mat("mesh", 2)], []),
        ("墙面石膏找平", "㎡", "粉刷石膏找平墙面，平整度每2m误差不大于3mm。", 0.05, 18.0,
         [mat("plaster", 4)], [line(0, **WALL)]),
        ("瓷砖美缝", "㎡", "清缝后施工美缝剂，线条饱满顺直。", 0.05, 12.0,
         [mat("grout", 0.3)], [line(0, **FLOOR)]),
    ]),
    ("木工工程", "木工", 0.20, 0.08, 0.15, [
        ("成品套装门", "樘", "实木复合套装门，含门套双包及五金，工厂定制现场安装。", 0.00, 150.0,
         [mat("glue", 0.5), mat("door", 1)],
         [line(0, DoorCount=1), line(MASTER, DoorCount=1), line(SECOND, DoorCount=1), line(BATH, DoorCount=1)]),
        ("厨房推拉门", "㎡", "钛镁合金框钢化玻璃推拉门，吊轨安装。", 0.00, 60.0,
         [mat("expansion", 4), mat("slide_door", 1)], [line(0, constant=4.2), line(KITCHEN, constant=4.2)]),
        ("实木复合地板铺设", "㎡", "地面找平后铺防潮地垫，悬浮铺装，四周留8mm伸缩缝。", 0.05, 25.0,
         [mat("underlay", 1.05), mat("woodfloor", 1)], rooms(BEDROOMS, **FLOOR)),
        ("铺实木踢脚线", "m", "与地板配套，钢钉或胶粘固定，接缝严密。", 0.05, 10.0,
         [mat("nails", 0.02), mat("wood_skirting", 1)], rooms(BEDROOMS, **SKIRTING)),
        ("定制衣柜", "㎡", "颗粒板定制衣柜，按投影面积计，含安装及普通五金。", 0.00, 0.0,
         [mat("wardrobe", 1)], [line(0, constant=4.8), line(MASTER, constant=6.5), line(SECOND, constant=4.8)]),
        ("鞋柜", "㎡", "颗粒板定制鞋柜，按投影面积计，含安装。", 0.00, 0.0,
         [mat("cabinet", 1)], [line(0, constant=1.8)]),
        ("窗帘盒制作", "m", "细木工板制作暗装窗帘盒，宽200mm，防火处理。", 0.05, 45.0,
         [mat("board", 0.1), mat("screws", 0.05)], rooms((MASTER, SECOND, LIVING), width=1)),
        ("电视背景墙造型", "㎡", "木龙骨基层，石膏板饰面，造型按图施工。", 0.05, 85.0,
         [mat("wood_keel", 4), mat("gypsum", 0.4), mat("screws", 0.05)],
         [line(0, constant=8), line(LIVING, constant=8)]),
        ("榻榻米地台", "㎡", "定制榻榻米地台，按投影面积计，含安装。", 0.00, 0.0,
         [mat("tatami", 1)], []),
        ("垭口套", "m", "细木工板基层，饰面板收口，线条另计。", 0.05, 55.0,
         [mat("board", 0.12), mat("nails", 0.02)], []),
        ("木作清漆", "㎡", "木作面打磨后清漆三遍，表面光滑无流坠。", 0.05, 30.0,
         [mat("varnish", 0.3), mat("sandpaper", 1)], []),
    ]),
    ("吊顶工程", "吊顶", 0.20, 0.08, 0.15, [
        ("厨卫集成吊顶", "㎡", "铝扣板集成吊顶，含主龙骨及边角线，灯具电器另计。", 0.03, 25.0,
         [mat("expansion", 2), mat("alu_ceiling", 1)], rooms((KITCHEN, BATH), **FLOOR)),
        ("阳台铝扣板吊顶", "㎡", "铝扣板吊顶，含龙骨及边角线。", 0.03, 25.0,
         [mat("expansion", 2), mat("alu_ceiling", 1)], rooms((BALCONY,), **FLOOR)),
        ("石膏板平面吊顶(平顶)", "㎡", "轻钢龙骨骨架，9.5mm纸面石膏板，自攻螺钉防锈处理。", 0.05, 55.0,
         [mat("keel", 3.2), mat("gypsum", 0.4), mat("screws", 0.05), mat("expansion", 1.5)],
         [line(0, **FLOOR)]),
        ("石膏板边吊", "㎡", "客厅四周石膏板边吊，轻钢龙骨骨架，按展开面积计。", 0.05, 65.0,
         [mat("keel", 3.5), mat("gypsum", 0.45), mat("screws", 0.06), mat("expansion", 1.5)],
         rooms((LIVING,), Area=0.3)),
        ("吊顶灯槽", "m", "石膏板灯槽，内侧刷白，预留灯带电源。", 0.05, 35.0,
         [mat("wood_keel", 2), mat("gypsum", 0.1), mat("screws", 0.02)], rooms((LIVING,), perimeter=0.8)),
        ("石膏线条", "m", "成品石膏线条粘贴，接口严密，阴阳角割角准确。", 0.05, 12.0,
         [mat("putty", 0.3)], rooms(BEDROOMS, perimeter=1)),
    ]),
    ("油漆工程", "油漆", 0.20, 0.08, 0.15, [
        ("墙顶面基层处理(滚胶)", "㎡", "基层清理后滚涂墙固一遍，增强附着力。", 0.05, 3.0,
         [mat("primer", 0.15)], rooms(DRY_ROOMS, **WALL_AND_CEILING)),
        ("墙顶面满批腻子", "㎡", "耐水腻子满批三遍，打磨平整，阴阳角顺直。", 0.05, 15.0,
         [mat("putty", 1.5), mat("sandpaper", 0.3), mat("masking", 0.02)], rooms(DRY_ROOMS, **WALL_AND_CEILING)),
        ("墙面乳胶漆", "㎡", "乳胶漆一底两面，滚涂均匀，无流坠、无色差。", 0.05, 10.0,
         [mat("masking", 0.02), mat("latex", 0.3)], rooms(DRY_ROOMS, **WALL)),
        ("顶面乳胶漆", "㎡", "顶面乳胶漆一底两面，滚涂均匀。", 0.05, 12.0,
         [mat("masking", 0.02), mat("latex", 0.3)], rooms(DRY_ROOMS, **FLOOR)),
        ("吊顶乳胶漆", "㎡", "石膏板吊顶接缝贴布，点防锈漆，批腻子后乳胶漆一底两面。", 0.05, 22.0,
         [mat("putty", 1.2), mat("latex", 0.3)], rooms((LIVING,), Area=0.3)),
        ("阳台墙面外墙涂料", "㎡", "弹性外墙涂料两遍，耐候防水。", 0.05, 18.0,
         [mat("primer", 0.15), mat("exterior", 0.5)], rooms((BALCONY,), **WALL)),
        ("墙面贴墙布", "㎡", "基膜处理后整幅无缝墙布铺贴，不起泡不翘边。", 0.08, 15.0,
         [mat("primer", 0.1), mat("wallcloth", 1)], [line(0, **WALL)]),
        ("墙面挂网防裂", "m", "新旧墙体交接处及开槽处挂网格布防裂。", 0.05, 6.0,
         [mat("mesh", 0.3), mat("putty", 0.3)], []),
    ]),
    ("安装工程", "安装", 0.20, 0.08, 0.15, [
        ("开关插座面板安装", "个", "面板安装平整，接线牢固，相位正确。", 0.00, 6.0,
         [mat("panel", 1)], rooms((MASTER, SECOND, LIVING, KITCHEN, BATH), Area=0.5, constant=2)),
        ("灯具安装", "个", "灯具固定牢靠，重型灯具用膨胀螺栓，业主自购灯具。", 0.00, 30.0,
         [mat("expansion", 2), mat("lamp", 1)],
         [line(0, constant=1), line(MASTER, constant=2), line(SECOND, constant=2), line(LIVING, constant=4),
          line(KITCHEN, constant=1), line(BATH, constant=1), line(BALCONY, constant=1), line(CUSTOM, constant=1)]),
        ("坐便器安装", "套", "坐便器安装，底部打胶，排污口密封。", 0.00, 120.0,
         [mat("glue", 1), mat("toilet", 1)], [line(0, constant=1), line(BATH, constant=1)]),
        ("浴室柜安装", "套", "浴室柜挂墙安装，上下水连接无渗漏。", 0.00, 150.0,
         [mat("glue", 1), mat("expansion", 4), mat("basin", 1)], [line(0, constant=1), line(BATH, constant=1)]),
        ("淋浴花洒安装", "套", "花洒安装牢固，冷热水连接正确。", 0.00, 100.0,
         [mat("glue", 0.5), mat("shower", 1)], [line(0, constant=1), line(BATH, constant=1)]),
        ("地漏安装", "个", "防臭地漏安装，低于地面2mm。", 0.00, 25.0,
         [mat("drain", 1)], [line(0, constant=1), line(BATH, constant=2), line(BALCONY, constant=1)]),
        ("厨房水槽安装", "套", "水槽及龙头安装，下水连接，打胶密封。", 0.00, 100.0,
         [mat("glue", 1), mat("sink", 1)], [line(0, constant=1), line(KITCHEN, constant=1)]),
        ("风暖浴霸安装", "台", "浴霸安装，排风管接入烟道，电源单独回路。", 0.00, 120.0,
         [mat("heater", 1)], [line(0, constant=1), line(BATH, constant=1)]),
        ("卫浴五金挂件安装", "套", "毛巾架、置物架等挂件安装，打孔不伤水管。", 0.00, 80.0,
         [mat("expansion", 12), mat("hardware", 1)], [line(0, constant=1), line(BATH, constant=1)]),
        ("整体橱柜", "m", "地柜加吊柜按延米计，石英石台面，含安装及普通五金。", 0.00, 0.0,
         [mat("kitchen_cabinet", 1)], [line(0, constant=4), line(KITCHEN, constant=4)]),
        ("门窗打胶", "m", "门窗框与墙体交接处打中性防霉玻璃胶，胶线顺直。", 0.05, 5.0,
         [mat("glue", 0.1)], []),
        ("窗帘杆安装", "m", "窗帘杆或轨道安装，业主自购。", 0.00, 15.0,
         [mat("expansion", 1)], [line(0, width=1)]),
    ]),
    ("其他工程", "其他", 0.15, 0.08, 0.10, [
        ("材料搬运费", "㎡", "材料搬运上楼，按建筑面积计，有电梯减半。", 0.00, 12.0,
         [], [line(0, **FLOOR)]),
        ("施工垃圾清运", "项", "施工垃圾装袋，清运至物业指定地点。", 0.00, 800.0,
         [mat("bags", 60)], [line(0, constant=1)]),
        ("成品保护", "㎡", "地面铺保护膜及保护板，门窗包裹保护。", 0.05, 3.0,
         [mat("film", 1.1)], [line(0, **FLOOR)]),
        ("开荒保洁", "㎡", "竣工后全屋开荒保洁，含玻璃清洁。", 0.00, 8.0,
         [mat("cleaning", 0.05)], [line(0, **FLOOR)]),
        ("工程管理费", "项", "施工现场管理及工程协调。", 0.00, 1500.0,
         [], [line(0, constant=1)]),
    ]),
]


# ------------------------------------------------------------------ writing
def f32(value):
    """The value as the program holds it (single precision)."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def fixed(value, decimals):
    return "%0.*f" % (decimals, f32(value))


def esc(text):
    for raw, entity in (("&", "&amp;"), ("<", "&lt;"), (">", "&gt;"), ('"', "&quot;"), ("'", "&apos;")):
        text = text.replace(raw, entity)
    return text


AMOUNT_NUMBERS = ["Area", "LaterArea", "WindowArea", "DoorArea", "perimeter", "WindowPerimeter",
                  "DoorPerimeter", "length", "width", "DoorWidth", "height", "DoorCount", "constant"]


def amount_line(serial, coefficients):
    unknown = set(coefficients) - set(AMOUNT_NUMBERS)
    assert not unknown, unknown
    room_name = ROOM_NAMES[serial - 1] if serial else ""
    text = '      <amount serial="%s" bDefault="%s" RoomName="%s"' % (
        fixed(serial, 0), fixed(1 if serial else 0, 0), esc(room_name))
    for name in AMOUNT_NUMBERS:
        text += ' %s="%s"' % (name, fixed(coefficients.get(name, 0), 2))
    return text + "/>\n"


def round_price(value, step):
    return round(round(value / step) * step, 2)


def priced_materials(materials, material_factor):
    out = []
    for key, num, selected in materials:
        classify, name, model, unit, price, brand, remark = MATERIALS[key]
        price = round_price(price * material_factor, 0.1 if price < 20 else 1.0)
        out.append((classify, name, model, unit, price, num, brand, remark, selected, "M%03d" % (list(MATERIALS).index(key) + 1)))
    return out


def material_line(kind, m):
    classify, name, model, unit, price, num, brand, remark, _, serial = m
    return ('        <mt kind="%s" serial="%s" id="%s" classify="%s" model="%s" unit="%s"  price="%s" num="%s"'
            '  brand="%s" desc="%s"/>\n') % (kind, esc(serial), esc(name), esc(classify), esc(model), esc(unit),
                                             fixed(price, 3), fixed(num, 3), esc(brand), esc(remark))


def price_sum(materials):
    """The unit price that the selected materials make: usage times price, summed."""
    total = 0.0
    for m in materials:
        if m[8]:
            total = f32(total + f32(f32(m[4]) * f32(m[5])))
    return total


def item_text(item, rates, labour_factor, material_factor):
    name, unit, desc, loss, labour, materials, amounts = item
    labour_profit, main_profit, aux_profit = rates
    priced = priced_materials(materials, material_factor)
    main = [m for m in priced if m[0] == "主材"]
    aux = [m for m in priced if m[0] != "主材"]
    text = '    <construction name="%s" desc="%s">\n' % (esc(name), esc(desc))
    for serial, coefficients in amounts:
        text += amount_line(serial, coefficients)
    text += ('      <brand unit="%s" loss="%s" main="%s" profit="%s" auxiliary="%s" auxprofit="%s" laborcost="%s"'
             '  laborprofit="%s">\n') % (
        esc(unit), fixed(loss, 2), fixed(price_sum(main), 3), fixed(main_profit, 2), fixed(price_sum(aux), 3),
        fixed(aux_profit, 2), fixed(round_price(labour * labour_factor, 0.5), 3), fixed(labour_profit, 2))
    for m in aux:
        text += material_line("0", m)
    for m in main:
        text += material_line("1", m)
    return text + "      </brand>\n    </construction>\n"


# Closes every category: it stands for a new custom item of its trade ("添加定额" in the item pane).
CUSTOM_ITEM = ("自定义", "项", "", 0, 0, [], [])


def template_text(labour_factor, material_factor):
    text = '<?xml version="1.0" encoding="UTF-8" ?>\n<root>\n'
    text += "  <room %s/>\n" % " ".join('name%d="%s"' % (i + 1, esc(n)) for i, n in enumerate(ROOM_NAMES))
    blocks = []
    for category, trade, labour_profit, main_profit, aux_profit, items in CATEGORIES:
        block = '  <project name="%s" kind="%s">\n' % (esc(category), esc(trade))
        for item in items + [CUSTOM_ITEM]:
            block += item_text(item, (labour_profit, main_profit, aux_profit), labour_factor, material_factor)
        blocks.append(block + "  </project>\n")
    return text + "\n".join(blocks) + "</root>"


# ------------------------------------------------------------------ bill notes
BILL_NOTES = [
    ("工程说明", 0, 1, [
        "本预算按现场实测面积编制，竣工结算以实际发生的工程量为准。",
        "主材价格为参考价，业主可自行选购，选购后相应主材费用从预算中扣除。",
        "施工中如需增减项目，须双方签字确认后方可施工，费用据实增减。",
        "拆除、改造涉及承重墙及外立面的，须经物业同意后方可施工。",
    ]),
    ("付款方式", 1, 1, [
        "合同签订后开工前，支付工程总价的30%。",
        "水电隐蔽工程验收合格后，支付工程总价的30%。",
        "泥木工程验收合格后，支付工程总价的30%。",
        "竣工验收合格后，支付剩余10%尾款。",
    ]),
    ("保修条款", 2, 1, [
        "自竣工验收合格之日起，整体工程保修两年。",
        "水电隐蔽工程及防水工程保修五年。",
        "因业主使用不当或自行改动造成的损坏不在保修范围内。",
    ]),
    ("其他约定", 3, 0, [
        "施工期间业主须保证水、电正常供应。",
        "本预算一式两份，双方各执一份，具有同等效力。",
    ]),
]


def bill_notes_text():
    text = '<?xml version="1.0" encoding="UTF-8" ?>\n<root>\n'
    for name, site, show, lines in BILL_NOTES:
        text += '  <construction bShow="%d" site="%d" name="%s">\n' % (show, site, esc(name))
        for content in lines:
            text += '    <Desc content="%s"/>\n' % esc(content)
        text += "  </construction>\n"
    return text + "</root>"


def write_text(name, text):
    """UTF-8 with a byte-order mark and CRLF line ends, as the program writes its files."""
    with open(os.path.join(DATA, name), "wb") as out:
        out.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))


# ------------------------------------------------------------------ label bitmaps
LABEL_HEIGHT = 26
# The area label carries "面积 : 15.12平米", the room label a room name.
AREA_LABEL_WIDTH, ROOM_LABEL_WIDTH = 180, 150


def blend(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def label_base(width, top, bottom, border):
    """A light label: vertical gradient, one-pixel border, a divider after the icon area."""
    pixels = [[blend(top, bottom, y / (LABEL_HEIGHT - 1)) for _ in range(width)] for y in range(LABEL_HEIGHT)]
    for x in range(width):
        pixels[0][x] = pixels[LABEL_HEIGHT - 1][x] = border
    for y in range(LABEL_HEIGHT):
        pixels[y][0] = pixels[y][width - 1] = border
    for y in range(4, LABEL_HEIGHT - 4):
        pixels[y][38] = blend(border, top, 0.3)
    return pixels


def fill_rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = colour


def area_icon():
    pixels = label_base(AREA_LABEL_WIDTH, (250, 252, 255), (226, 236, 248), (150, 176, 208))
    blue, light = (46, 110, 190), (196, 218, 244)
    fill_rect(pixels, 11, 6, 29, 21, light)
    for x in range(11, 29):
        pixels[6][x] = pixels[20][x] = blue
    for y in range(6, 21):
        pixels[y][11] = pixels[y][28] = blue
    for i in range(0, 14):  # diagonal hatch of the floor
        pixels[20 - i][12 + i] = blue
    for x in range(11, 29):  # dimension line under the square
        pixels[23][x] = blue
    pixels[22][11] = pixels[22][28] = blue
    return pixels


def pen_icon(tone):
    body, tip, top, bottom, border = tone
    pixels = label_base(ROOM_LABEL_WIDTH, top, bottom, border)
    for i in range(14):  # a pencil from lower left to upper right
        x, y = 12 + i, 20 - i
        for dx in (-1, 0, 1):
            pixels[y][x + dx] = body
        pixels[y - 1][x] = body
    for i in range(3):
        pixels[21 - i][10 + i] = tip
        pixels[21][10 + i] = tip
    fill_rect(pixels, 25, 5, 28, 8, (120, 120, 120))
    return pixels


def write_bitmap(name, pixels):
    """A 24-bit bottom-up bitmap with the 40-byte information header."""
    width = len(pixels[0])
    row_size = (width * 3 + 3) // 4 * 4
    image = b""
    for row in reversed(pixels):
        line_bytes = b"".join(bytes((b, g, r)) for r, g, b in row)
        image += line_bytes + b"\0" * (row_size - len(line_bytes))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, LABEL_HEIGHT, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(os.path.join(DATA, name), "wb") as out:
        out.write(header + info + image)


def main():
    os.makedirs(DATA, exist_ok=True)
    for file_id, _, labour_factor, material_factor in REGIONS:
        write_text(file_id + ".xml", template_text(labour_factor, material_factor))
    write_text("DetailListDesc.xml", bill_notes_text())
    write_bitmap("Icon_Area.bmp", area_icon())
    write_bitmap("icon_Pen_back.bmp", pen_icon(((232, 150, 40), (60, 60, 60), (255, 252, 245), (246, 236, 220),
                                                (214, 184, 140))))
    write_bitmap("icon_Pen_back2.bmp", pen_icon(((70, 160, 90), (60, 60, 60), (246, 252, 247), (226, 242, 230),
                                                 (150, 196, 160))))


if __name__ == "__main__":
    main()
