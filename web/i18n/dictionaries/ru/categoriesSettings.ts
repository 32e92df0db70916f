import type { Dictionary } from '../../deepMerge';

const categoriesSettings: Dictionary = {
  title: "Категории комментариев",
  description: "Категории раскрашивают комментарии этого проекта. Пять встроенных нельзя переименовать или удалить; цвет можно выбрать любой, а также добавить свои категории.",
  noProject: "Откройте проект, чтобы настроить его категории.",
  newCategoryPlaceholder: "Название новой категории",
  addButton: "Добавить",
  builtInBadge: "Встроенная",
  usageCount: "используется: {n}",
  labelRequired: "Укажите название категории",
  labelInputLabel: "Название категории",
  colorLabel: "Цвет категории",
  deleteBlockedBuiltIn: "Встроенные категории удалить нельзя",
  deleteBlockedInUse: "Используется в комментариях ({n}) — сначала перенесите их в другую категорию",
};

export default categoriesSettings;
