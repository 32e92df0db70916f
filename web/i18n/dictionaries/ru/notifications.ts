import type { Dictionary } from '../../deepMerge';

const notifications: Dictionary = {
  title: "Уведомления",
  empty: "Уведомлений пока нет",
  markAllRead: "Отметить все прочитанными",
  mentionedYou: "{who} упоминает вас",
  someone: "Кто-то",
};

export default notifications;
