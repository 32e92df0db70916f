import type { Dictionary } from '../../deepMerge';

const commentsOverview: Dictionary = {
  title: "评论",
  noProject: "选择一个项目以查看评论",
  empty: "还没有评论",
  totalCount: "总计",
  unresolvedCount: "未解决",
  orphanedSection: "失去锚点",
  orphanedEmpty: "没有失去锚点的评论",
  reattach: "重新关联",
  dismiss: "忽略",
  jumpToScene: "转到场景",
  filterAll: "全部",
  filterMine: "我的",
  filterResolved: "已解决",
  filterUnresolved: "未解决",
  myOpenTasksToggle: "只显示我的未完成任务",
  chapterCount: "条评论",
  viewComments: "评论",
  viewTasks: "任务",
  taskFilterOpen: "未完成",
  taskFilterDone: "已完成",
  tasksProgress: "已完成 {done}/{total} 个任务",
  tasksEmpty: "没有符合筛选条件的任务",
  tasksUnit: "个任务",
  newTask: "新任务",
  newTaskPlaceholder: "需要做什么？",
  manageCategories: "管理分类",
};

export default commentsOverview;
