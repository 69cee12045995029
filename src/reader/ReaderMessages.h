#pragma once

#include "OutputFault.h"

#include <array>
#include <string>
#include <string_view>

// Every text the command line shows: the window's captions and values, which the record is
// labelled with, and its own messages.
namespace ReaderMessages {

// The window's captions, without the padding that lines its fields up.
inline constexpr std::string_view keyNumber = "狗号：";
inline constexpr std::string_view edition = "选择版本号：";
inline constexpr std::string_view recordDate = "当前日期：";
inline constexpr std::string_view membership = "使用会员：";
inline constexpr std::string_view gsp = "应用GSP：";
inline constexpr std::string_view usage = "使用类型：";
inline constexpr std::string_view remote = "金万维远程版";
inline constexpr std::string_view trial = "试用";
inline constexpr std::string_view supervised = "监管版";
inline constexpr std::string_view paymentMode = "销售收款方式：";
inline constexpr std::string_view packs = "促销包";
inline constexpr std::string_view projectNumber = "项目编号：";
inline constexpr std::array<std::string_view, 10> packNames{
    "费用包", "仓库包", "调价包",   "业务员包", "查询分析包",
    "利润包", "短信包", "植物医院", "云订单",   "呼叫中心"};

// The items the window's boxes show.
inline constexpr std::string_view member = "会员";
inline constexpr std::string_view nonMember = "非会员";
inline constexpr std::string_view gspOn = "应用";
inline constexpr std::string_view gspOff = "不应用";
inline constexpr std::string_view boughtOutright = "买断";
inline constexpr std::string_view leased = "租赁";

// A check box, ticked or not, in front of its caption.
inline constexpr std::string_view ticked = "[x] ";
inline constexpr std::string_view unticked = "[ ] ";

// The command's own messages, in the user's language.
std::string notADate();
std::string helpText(std::string_view program, std::string_view installedDriver);
std::string versionText();
std::string usageError(std::string_view program, std::string_view error);
std::string driverFault(std::string_view fault);
std::string imageDeliveredNothing(std::string_view path);
std::string driverDeliveredNothing(std::string_view path);
std::string noKeyNamed();
std::string noImage(std::string_view path);
std::string someReadsFailed(int failed, int total);
std::string outputLost(std::string_view program, const OutputFault& fault);

} // namespace ReaderMessages
